// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kavrin/platform/input_source_service.h"

namespace kavrin {

// An input-source service with no list at all: what a process without a keyboard of its
// own sees (the diagnostic without a display, the input method's engine).
class NoInputSources final : public platform::InputSourceService {
 public:
  std::optional<std::vector<platform::InputSource>> createInputSourceList(bool) override {
    return std::nullopt;
  }
  platform::InputSource copyCurrentKeyboardInputSource() override { return {}; }
  std::optional<std::string> inputSourceID(const platform::InputSource&) override { return {}; }
  std::optional<std::string> inputSourceType(const platform::InputSource&) override { return {}; }
  std::optional<std::vector<std::optional<std::string>>> inputSourceLanguages(
      const platform::InputSource&) override {
    return std::nullopt;
  }
  bool selectInputSource(const platform::InputSource&) override { return false; }
};

}  // namespace kavrin
