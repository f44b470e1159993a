#pragma once

// Small shared pieces of the monitor's own source files. Not part of its interface.

#include <cstdint>
#include <string_view>

namespace kavrin::monitor_detail {

// Positions and lengths in a field are UTF-16 units, as accessibility counts them.
inline std::int64_t length16(std::u16string_view text) {
  return static_cast<std::int64_t>(text.size());
}

// After a Space in a browser editor: the first look at the field, and each repeat while
// the space does not show yet.
inline constexpr double kBrowserSpaceCheckDelay = 0.006;

}  // namespace kavrin::monitor_detail
