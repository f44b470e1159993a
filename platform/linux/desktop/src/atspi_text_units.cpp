// SPDX-License-Identifier: GPL-3.0-or-later
// How toolkits count positions on the accessibility bus, translated to UTF-16.
#include "kavrin/base/utf.h"
#include "kavrin/linux/atspi_accessibility.h"

namespace kavrin::linux_desktop {

// Converts offsets between a toolkit's own count and UTF-16 units, given the text they are counted
// from. UTF-16 toolkits get their number back unchecked against the text; otherwise the prefix is
// walked, with two units for each character from U+10000 up. In "a😀b", native 2 becomes 3.
// Negative offsets, and code-point offsets beyond the prefix, give no answer.
std::optional<long> utf16FromNative(TextUnit unit, std::string_view prefix, long native) {
  if (native < 0) return std::nullopt;
  if (unit == TextUnit::utf16) return native;
  auto points = utf::utf8ToUtf32(prefix);
  if (static_cast<std::size_t>(native) > points.size()) return std::nullopt;
  long units = 0;
  for (long i = 0; i < native; ++i) units += points[static_cast<std::size_t>(i)] >= 0x10000 ? 2 : 1;
  return units;
}

// The way back: in "a😀b", 3 gives native 2, while 2 falls inside the emoji and gives nothing.
std::optional<long> nativeFromUtf16(TextUnit unit, std::string_view prefix, long utf16) {
  if (utf16 < 0) return std::nullopt;
  if (unit == TextUnit::utf16) return utf16;
  auto points = utf::utf8ToUtf32(prefix);
  long units = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (units == utf16) return static_cast<long>(i);
    units += points[i] >= 0x10000 ? 2 : 1;
    if (units > utf16) return std::nullopt;  // inside a surrogate pair
  }
  // The loop tests an offset before each character, so the one after the last is tested here.
  if (units == utf16) return static_cast<long>(points.size());
  return std::nullopt;
}

long insertionLength(TextUnit unit, std::string_view text) {
  if (unit == TextUnit::utf16) return static_cast<long>(utf::utf8ToUtf16(text).size());
  // Bytes of UTF-8, not characters: "é" counts 2 here but 1 for a UTF-16 toolkit.
  return static_cast<long>(text.size());
}

}  // namespace kavrin::linux_desktop
