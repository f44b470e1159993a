// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small shared pieces of the monitor's own source files. Not part of its interface.

#include <cstdint>
#include <string>
#include <string_view>

#include "kavrin/core/unicode.h"
#include "kavrin/platform/keys.h"

namespace kavrin::monitor_detail {

// Positions and lengths in a field are UTF-16 units, as accessibility counts them.
inline std::int64_t length16(std::u16string_view text) {
  return static_cast<std::int64_t>(text.size());
}

// The separators a boundary leaves after a word: the platform's one list.
inline bool isAcceptedSeparator(std::u16string_view text) {
  return platform::isBoundarySeparator(text);
}

// Letters, numbers and "_" continue a word: a caret before one of them is inside a word.
inline bool continuesWord(std::u16string_view text) {
  if (text.empty()) return false;
  const char32_t c = unicode::firstCodePoint(text);
  return c == U'_' || unicode::isAlphabetic(c) || unicode::hasNumericType(c);
}

// After a Space in a browser editor: the first look at the field, and each repeat while
// the space does not show yet.
inline constexpr double kBrowserSpaceCheckDelay = 0.006;

}  // namespace kavrin::monitor_detail
