// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// UTF-8 and UTF-16, the one place in Kavrin that decodes or encodes them. Standard library
// only, so every layer may link it (the engine, the monitor, the backends, the tools).
//
// The rules, the same everywhere:
//  - An ill-formed UTF-8 sequence decodes to U+FFFD over its maximal subpart: the longest
//    prefix that could still have begun a well-formed sequence, at least one byte (the
//    practice the Unicode standard recommends). Overlong forms, surrogates (ED A0..BF) and
//    values above U+10FFFF are ill-formed. Text split anywhere therefore decodes the same
//    as the whole.
//  - A lone surrogate in UTF-16 decodes as itself (valid = false); it becomes U+FFFD only
//    when written as UTF-8, which cannot carry it.
//  - Encoders take scalar values (not surrogates, at most U+10FFFF); the whole-string
//    converters below make sure of that themselves.

#include <cstddef>
#include <string>
#include <string_view>

namespace kavrin::utf {

inline constexpr char32_t kReplacement = 0xFFFD;

constexpr bool isSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}
constexpr bool isScalarValue(char32_t c) {
  return c <= 0x10FFFF && !isSurrogate(c);
}

// ---- one code point at a time ----

struct Utf8Step {
  char32_t codePoint = 0;  // U+FFFD when !valid
  std::size_t length = 0;  // bytes taken; 0 only for an unfinished sequence (see below)
  bool valid = true;
};

// Decodes the code point at the start of `text` (which must not be empty to take a byte).
// With `atEnd` false, a sequence that is well-formed so far but cut off by the end of
// `text` answers length 0, so a caller reading a stream waits for more bytes; with `atEnd`
// true it is ill-formed (U+FFFD over the bytes there are).
Utf8Step decodeUtf8(std::string_view text, bool atEnd = true);

struct Utf16Step {
  char32_t codePoint = 0;  // a lone surrogate comes through as itself
  std::size_t length = 0;  // 1 or 2 units; 0 for an empty text
  bool valid = true;       // false for a lone surrogate
};

// Decodes the code point at the start of `text`.
Utf16Step decodeUtf16(std::u16string_view text);

// Bytes or units a scalar value takes.
constexpr std::size_t utf8Length(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}
constexpr std::size_t utf16Length(char32_t c) {
  return c < 0x10000 ? 1 : 2;
}

// Writes the UTF-8 form of a scalar value at `out` (room for 4 bytes) and returns the end.
char* encodeUtf8(char32_t c, char* out);
void appendUtf8(std::string& out, char32_t c);
void appendUtf16(std::u16string& out, char32_t c);

// ---- whole strings ----

// Ill-formed sequences become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
std::u32string utf8ToUtf32(std::string_view text);
// Lone surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
// Lone surrogates come through as themselves.
std::u32string utf16ToUtf32(std::u16string_view text);
// Code points to UTF-16; anything that is not a scalar value becomes U+FFFD.
std::u16string utf32ToUtf16(std::u32string_view text);

bool isWellFormedUtf8(std::string_view text);
bool isWellFormedUtf16(std::u16string_view text);

// A copy with each ill-formed sequence replaced by U+FFFD (EF BF BD).
std::string sanitizeUtf8(std::string_view text);

// The same for a stream read in chunks that may be split anywhere: the few bytes of an
// unfinished sequence at the end of a chunk wait for the next one. Feeding a text in any
// chunks gives exactly sanitizeUtf8 of the whole.
class Utf8Sanitizer {
 public:
  void feed(std::string_view chunk, std::string& out);
  // The rest (an unfinished sequence becomes U+FFFD); the object may then be reused.
  void finish(std::string& out);

 private:
  void process(std::string_view text, bool atEnd, std::string& out);
  std::string carry_;
};

}  // namespace kavrin::utf
