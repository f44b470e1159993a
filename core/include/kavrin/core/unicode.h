#pragma once

// The engine's one door to ICU: every Unicode question goes through here so that
// nothing is hand-rolled and the rest of the core stays free of ICU headers.

#include <string>
#include <string_view>
#include <vector>

namespace kavrin::unicode {

// Extended grapheme clusters of the text, in order.
std::vector<std::u16string_view> graphemes(std::u16string_view text);
// Number of extended grapheme clusters.
std::size_t graphemeCount(std::u16string_view text);

// Unicode default (root locale) full case mapping.
std::u16string toLower(std::u16string_view text);
std::u16string toUpper(std::u16string_view text);

// NFC normalisation; ill-formed UTF-16 is returned unchanged.
std::u16string nfc(std::u16string_view text);

// Code point properties.
bool isAlphabetic(char32_t c);
bool isUppercase(char32_t c);
bool isLowercase(char32_t c);
bool isWhiteSpace(char32_t c);
// General category Zs, Zl or Zp.
bool isSeparatorZ(char32_t c);
// Numeric type other than none.
bool hasNumericType(char32_t c);

// First code point of a text (U+FFFD for an empty one or a lone surrogate).
char32_t firstCodePoint(std::u16string_view text);
// Code points of a text (lone surrogates come through as themselves).
std::u32string codePoints(std::u16string_view text);

// A character (one grapheme) is upper case when it is a single code point with the
// Uppercase property, or a longer cluster that upper-casing keeps and lower-casing changes.
bool isUppercaseCharacter(std::u16string_view character);

// UTF-8 <-> UTF-16. Invalid UTF-8 becomes U+FFFD; lone surrogates become U+FFFD in UTF-8.
std::u16string fromUtf8(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

}  // namespace kavrin::unicode
