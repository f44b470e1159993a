#include "kavrin/textmodes/utf8_stream.h"

#include <algorithm>
#include <cstring>

#include "kavrin/core/unicode.h"

namespace kavrin::textmodes {

using unicode::appendUtf8;

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool inRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

}  // namespace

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
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (inRange(lead, 0xF0, 0xF4)) {
    need = 3, value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {kReplacement, 1, false};
  }
  for (std::size_t i = 1; i <= need; ++i) {
    if (i >= available) {
      if (!atEnd) return {0, 0, true};
      return {kReplacement, i, false};  // cut short by the end of the input
    }
    const unsigned char byte = bytes[i];
    const bool ok = i == 1 ? inRange(byte, low, high) : inRange(byte, 0x80, 0xBF);
    if (!ok) return {kReplacement, i, false};
    value = (value << 6) | (byte & 0x3F);
  }
  return {value, need + 1, true};
}

void Utf8Sanitizer::feed(std::string_view chunk, std::string& out) {
  // Settle the bytes left waiting by the previous chunk, a step at a time: each step
  // consumes at least one of them.
  while (!carry_.empty()) {
    std::string joined = carry_;
    joined.append(chunk.substr(0, std::min<std::size_t>(chunk.size(), 4)));
    const Utf8Step step = decodeUtf8(joined, false);
    if (step.length == 0) {  // still unfinished: the chunk was tiny
      carry_ = std::move(joined);
      return;
    }
    if (step.valid) {
      out.append(joined, 0, step.length);
    } else {
      out.append("\xEF\xBF\xBD");
    }
    if (step.length >= carry_.size()) {
      chunk.remove_prefix(step.length - carry_.size());
      carry_.clear();
    } else {
      carry_.erase(0, step.length);
    }
  }
  process(chunk, false, out);
}

void Utf8Sanitizer::finish(std::string& out) {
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
        std::memcpy(&word, bytes + i, 8);
        if (word & 0x8080808080808080ull) break;
        i += 8;
      }
      continue;
    }
    // Runs of the common well-formed two- and three-byte forms (Cyrillic, most of the BMP).
    if (lead >= 0xC2 && lead <= 0xDF) {
      const std::size_t start = i;
      while (i + 1 < size && bytes[i] >= 0xC2 && bytes[i] <= 0xDF &&
             (bytes[i + 1] & 0xC0) == 0x80) {
        i += 2;
      }
      if (i != start) continue;
    } else if (((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) && i + 2 < size &&
               (bytes[i + 1] & 0xC0) == 0x80 && (bytes[i + 2] & 0xC0) == 0x80) {
      i += 3;
      continue;
    }
    const Utf8Step step = decodeUtf8(text.substr(i), atEnd);
    if (step.length == 0) {
      out.append(text, copiedUpTo, i - copiedUpTo);
      carry_.assign(text.substr(i));
      return;
    }
    if (!step.valid) {
      out.append(text, copiedUpTo, i - copiedUpTo);
      out.append("\xEF\xBF\xBD");
      copiedUpTo = i + step.length;
    }
    i += step.length;
  }
  out.append(text, copiedUpTo, size - copiedUpTo);
}

}  // namespace kavrin::textmodes
