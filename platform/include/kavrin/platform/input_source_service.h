// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavrin/platform/handle.h"

namespace kavrin::platform {

// One input source: a keyboard layout, an input method, a palette...
using InputSource = Handle<struct InputSourceTag>;

// Values of the type property.
inline constexpr std::string_view kTISTypeKeyboardLayout = "TISTypeKeyboardLayout";
inline constexpr std::string_view kTISTypeKeyboardInputMethodWithoutModes =
    "TISTypeKeyboardInputMethodWithoutModes";
inline constexpr std::string_view kTISTypeKeyboardInputMode = "TISTypeKeyboardInputMode";
inline constexpr std::string_view kTISTypeCharacterPalette = "TISTypeCharacterPalette";

// The system's input sources. Every list and property is read afresh on each call.
class InputSourceService {
 public:
  virtual ~InputSourceService() = default;

  // TISCreateInputSourceList with no filter: the enabled sources, or every installed
  // one (disabled included) with includeAllInstalled. None when the list cannot be made.
  virtual std::optional<std::vector<InputSource>> createInputSourceList(
      bool includeAllInstalled) = 0;
  // TISCopyCurrentKeyboardInputSource; a null handle when there is none.
  virtual InputSource copyCurrentKeyboardInputSource() = 0;

  // kTISPropertyInputSourceID; none when absent.
  virtual std::optional<std::string> inputSourceID(const InputSource& source) = 0;
  // kTISPropertyInputSourceType; none when absent.
  virtual std::optional<std::string> inputSourceType(const InputSource& source) = 0;
  // kTISPropertyInputSourceLanguages in the system's order; none when absent. An element
  // that is not text is an empty optional.
  virtual std::optional<std::vector<std::optional<std::string>>> inputSourceLanguages(
      const InputSource& source) = 0;

  // TISSelectInputSource: true when it returned no error.
  virtual bool selectInputSource(const InputSource& source) = 0;
};

}  // namespace kavrin::platform
