// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/base/utf.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kavrin::utf {

namespace {

// Converts between UTF-8, UTF-16 and UTF-32 and repairs ill-formed text. The whole-string
// functions loop over a decoder that takes one code point at a time and advance by the length it
// reports, which is above zero while text remains and the end is final. The sanitizer instead
// copies well-formed bytes unchanged and asks the decoder only about what its fast paths do not
// cover. Between chunks it keeps an unfinished sequence, so the last feed must be followed by
// finish.
constexpr bool inRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

constexpr bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Appends `text` to `out` with a fast path for ASCII: `decode` is asked only at the first
// byte of each non-ASCII code point.
template <typename Out, typename Put>
void decodeAll(std::string_view text, Out& out, Put put) {
  // The byte count is an upper bound for the units appended: a four-byte sequence gives at most
  // two UTF-16 units, and a replaced one gives one unit for at least one byte.
  out.reserve(out.size() + text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    if (bytes[i] < 0x80) {
      out.push_back(static_cast<typename Out::value_type>(bytes[i++]));
      continue;
    }
    const Utf8Step step = decodeUtf8(text.substr(i), true);
    put(out, step.codePoint);
    i += step.length;
  }
}

}  // namespace

// The lead byte fixes the number of continuation bytes and the range of the second byte; each
// continuation then adds six bits. For E2 82 AC the value goes from 2 to 0x82 to 0x20AC, the euro
// sign.
Utf8Step decodeUtf8(std::string_view text, bool atEnd) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t available = text.size();
  if (available == 0) return {0, 0, true};
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return {lead, 1, true};

  std::size_t need = 0;
  char32_t value = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (inRange(lead, 0xC2, 0xDF)) {
    need = 1, value = lead & 0x1F;
  } else if (inRange(lead, 0xE0, 0xEF)) {
    need = 2, value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (inRange(lead, 0xF0, 0xF4)) {
    need = 3, value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    // A stray continuation byte, C0, C1 and F5 to FF cannot begin a sequence, so one byte is taken
    // and decoding resumes right after it.
    return {kReplacement, 1, false};
  }
  for (std::size_t i = 1; i <= need; ++i) {
    // The bytes present are checked before running out of them, so F0 9F 41 is rejected at once
    // even when more input may come; only a prefix that is still good waits.
    if (i >= available) {
      if (!atEnd) return {0, 0, true};
      return {kReplacement, i, false};  // cut short by the end of the input
    }
    const unsigned char byte = bytes[i];
    const bool ok = i == 1 ? inRange(byte, low, high) : isContinuation(byte);
    // The length leaves out the offending byte, which may begin the next code point: E2 82 41
    // takes two bytes, and the "A" survives.
    if (!ok) return {kReplacement, i, false};
    value = (value << 6) | (byte & 0x3F);
  }
  return {value, need + 1, true};
}

Utf16Step decodeUtf16(std::u16string_view text) {
  if (text.empty()) return {0, 0, true};
  const char16_t c = text[0];
  // A high surrogate needs a low one right after it. D83D DE00 gives 0x10000 + (0x3D << 10) +
  // 0x200 = 0x1F600. Any other surrogate takes one unit, so the unit after it is decoded on its
  // own.
  if (c >= 0xD800 && c <= 0xDBFF && text.size() > 1 && text[1] >= 0xDC00 && text[1] <= 0xDFFF)
    return {0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[1] - 0xDC00), 2, true};
  return {c, 1, !isSurrogate(c)};
}

// Does not check for surrogates or values above U+10FFFF; callers filter those first. No
// terminator is written.
char* encodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return;
  }
  char bytes[4];
  out.append(bytes, encodeUtf8(c, bytes));
}

void appendUtf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    // The remaining 20 bits are split in halves: 0x1F600 leaves 0xF600, which gives 0x3D and
    // 0x200, hence D83D DE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(c));
  }
}

std::u16string utf8ToUtf16(std::string_view text) {
  std::u16string out;
  decodeAll(text, out, [](std::u16string& o, char32_t c) { appendUtf16(o, c); });
  return out;
}

std::u32string utf8ToUtf32(std::string_view text) {
  std::u32string out;
  decodeAll(text, out, [](std::u32string& o, char32_t c) { o.push_back(c); });
  return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  // Only an estimate: a unit from U+0800 up takes three bytes, so the string may still grow.
  out.reserve(text.size() * 2);
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] < 0x80) {
      out.push_back(static_cast<char>(text[i++]));
      continue;
    }
    const Utf16Step step = decodeUtf16(text.substr(i));
    appendUtf8(out, step.valid ? step.codePoint : kReplacement);
    i += step.length;
  }
  return out;
}

std::u32string utf16ToUtf32(std::u16string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const Utf16Step step = decodeUtf16(text.substr(i));
    out.push_back(step.codePoint);
    i += step.length;
  }
  return out;
}

std::u16string utf32ToUtf16(std::u32string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // The check comes first because appendUtf16 would write a surrogate unchanged and would compute
  // wrong units for a value above U+10FFFF.
  for (char32_t c : text) appendUtf16(out, isScalarValue(c) ? c : kReplacement);
  return out;
}

bool isWellFormedUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const Utf8Step step = decodeUtf8(text.substr(i), true);
    if (!step.valid) return false;
    i += step.length;
  }
  return true;
}

bool isWellFormedUtf16(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const Utf16Step step = decodeUtf16(text.substr(i));
    if (!step.valid) return false;
    i += step.length;
  }
  return true;
}

std::string sanitizeUtf8(std::string_view text) {
  std::string out;
  Utf8Sanitizer sanitizer;
  // `feed` may hold back an unfinished sequence at the end; without `finish` those bytes would be
  // lost instead of becoming U+FFFD.
  sanitizer.feed(text, out);
  sanitizer.finish(out);
  return out;
}

void Utf8Sanitizer::feed(std::string_view chunk, std::string& out) {
  // Settle the bytes left waiting by the previous chunk, a step at a time: each step
  // consumes at least one of them.
  while (!carry_.empty()) {
    std::string joined = carry_;
    // Four bytes are enough to complete a sequence, since the carry already holds at least its
    // lead.
    joined.append(chunk.substr(0, std::min<std::size_t>(chunk.size(), 4)));
    const Utf8Step step = decodeUtf8(joined, false);
    if (step.length == 0) {  // still unfinished: the chunk was tiny
      // Nothing of the chunk is lost here: an unfinished sequence is at most three bytes, so the
      // chunk was shorter than four and was joined whole.
      carry_ = std::move(joined);
      return;
    }
    if (step.valid) {
      out.append(joined, 0, step.length);
    } else {
      out.append("\xEF\xBF\xBD");
    }
    if (step.length >= carry_.size()) {
      // The bytes borrowed from the chunk are dropped so that they are not written twice. With E2
      // carried and 82 AC next, the step is three bytes long and two of them leave the chunk.
      chunk.remove_prefix(step.length - carry_.size());
      carry_.clear();
    } else {
      carry_.erase(0, step.length);
    }
  }
  process(chunk, false, out);
}

void Utf8Sanitizer::finish(std::string& out) {
  // The bytes move to a local first, because `process` takes a view and may write to `carry_`.
  std::string rest = std::move(carry_);
  carry_.clear();
  process(rest, true, out);
}

void Utf8Sanitizer::process(std::string_view text, bool atEnd, std::string& out) {
  out.reserve(out.size() + text.size());
  std::size_t i = 0;
  std::size_t copiedUpTo = 0;  // well-formed bytes are copied in runs
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  while (i < size) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      // A run of ASCII, eight bytes at a time.
      ++i;
      while (i + 8 <= size) {
        std::uint64_t word;
        // memcpy reads the word at any alignment. The mask tests the top bit of all eight bytes,
        // so byte order does not matter.
        std::memcpy(&word, bytes + i, 8);
        if (word & 0x8080808080808080ull) break;
        i += 8;
      }
      continue;
    }
    // Runs of the common well-formed two- and three-byte forms (Cyrillic, most of the BMP).
    if (lead >= 0xC2 && lead <= 0xDF) {
      const std::size_t start = i;
      // Any continuation is a valid second byte after C2 to DF, so no decoding is needed. If the
      // first pair is cut off or broken, `i` does not move and the decoder below settles it.
      while (i + 1 < size && bytes[i] >= 0xC2 && bytes[i] <= 0xDF && isContinuation(bytes[i + 1]))
        i += 2;
      if (i != start) continue;
    } else if (((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) && i + 2 < size &&
               isContinuation(bytes[i + 1]) && isContinuation(bytes[i + 2])) {
      // E0 and ED are left to the decoder, because their second byte has a narrower range than a
      // plain continuation.
      i += 3;
      continue;
    }
    const Utf8Step step = decodeUtf8(text.substr(i), atEnd);
    if (step.length == 0) {
      // The good run before the unfinished sequence is written now; the sequence itself goes to
      // `carry_` and is not written until it is settled.
      out.append(text, copiedUpTo, i - copiedUpTo);
      carry_.assign(text.substr(i));
      return;
    }
    if (!step.valid) {
      out.append(text, copiedUpTo, i - copiedUpTo);
      out.append("\xEF\xBF\xBD");
      // The next run starts after the bad bytes, so they are never copied.
      copiedUpTo = i + step.length;
    }
    i += step.length;
  }
  // Writes the last run, which is the whole text when nothing was ill-formed.
  out.append(text, copiedUpTo, size - copiedUpTo);
}

}  // namespace kavrin::utf
