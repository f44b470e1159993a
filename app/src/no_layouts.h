// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "kavrin/platform/layouts.h"

namespace kavrin {

// No keyboard layouts at all: what a process without a keyboard of its own sees (the
// diagnostic without a display, the input method's engine).
class NoLayouts final : public platform::Layouts {
 public:
  std::optional<std::vector<platform::Layout>> list() override { return std::nullopt; }
  std::optional<platform::Layout> current() override { return std::nullopt; }
  bool select(std::string_view) override { return false; }
};

}  // namespace kavrin
