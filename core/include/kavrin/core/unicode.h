// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The engine's one door to ICU: every Unicode question goes through here so that
// nothing is hand-rolled and the rest of the core stays free of ICU headers.

#include <string>
#include <string_view>
#include <vector>

#include "kavrin/base/utf.h"

namespace kavrin::unicode {

// Extended grapheme clusters of the text, in order.
std::vector<std::u16string_view> graphemes(std::u16string_view text);
// Number of extended grapheme clusters.
std::size_t graphemeCount(std::u16string_view text);

// What the hot paths need to know about a code unit below U+0800 (ASCII, Latin, Greek,
// Cyrillic, ...), computed once from ICU itself so that fast paths cannot disagree with
// the general ones.
struct SimpleUnit {
  char16_t lower = 0;       // full lower-case mapping when it is one unit, else 0
  char16_t upper = 0;       // full upper-case mapping when it is one unit, else 0
  bool ownCluster = false;  // never joins a neighbour in a grapheme cluster (CR excluded)
  bool uppercase = false;   // Uppercase property
};
inline constexpr char16_t kSimpleUnitLimit = 0x800;
const SimpleUnit* simpleUnits();  // kSimpleUnitLimit entries

// True when every code unit of the text is a grapheme cluster by itself (plain Latin,
// Cyrillic, Greek... without combining marks): callers may then walk units, not clusters.
bool hasSimpleClusters(std::u16string_view text);

// For a unit below U+0800 whose full case mapping is one unit (context-free): that unit.
// 0 when the general mapping must be used.
char16_t simpleLower(char16_t c);
char16_t simpleUpper(char16_t c);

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

// First code point of a text (U+FFFD for an empty one; a lone surrogate as itself).
char32_t firstCodePoint(std::u16string_view text);
// Code points of a text (lone surrogates come through as themselves).
std::u32string codePoints(std::u16string_view text);

// A character (one grapheme) is upper case when it is a single code point with the
// Uppercase property, or a longer cluster that upper-casing keeps and lower-casing changes.
bool isUppercaseCharacter(std::u16string_view character);

// UTF-8 <-> UTF-16, the engine's names for the shared module (kavrin/base/utf.h).
// Invalid UTF-8 becomes U+FFFD; lone surrogates become U+FFFD in UTF-8.
inline std::u16string fromUtf8(std::string_view utf8) {
  return utf::utf8ToUtf16(utf8);
}
inline std::string toUtf8(std::u16string_view utf16) {
  return utf::utf16ToUtf8(utf16);
}
// One code point appended in the given form (the caller passes a scalar value).
inline void appendUtf8(std::string& out, char32_t c) {
  utf::appendUtf8(out, c);
}
inline void appendUtf16(std::u16string& out, char32_t c) {
  utf::appendUtf16(out, c);
}

}  // namespace kavrin::unicode
