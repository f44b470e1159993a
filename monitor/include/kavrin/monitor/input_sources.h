// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "kavrin/core/keyboard_language.h"
#include "kavrin/core/language_set.h"
#include "kavrin/platform/input_source_service.h"

namespace kavrin {

// The program's questions to the system's input sources, and the one action: selecting
// the layout of a language. No state: every call reads the lists afresh.
class InputSources {
 public:
  explicit InputSources(platform::InputSourceService& service) : service_(service) {}

  // The program's own input method.
  static std::string ownInputMethodIdentifier();

  // The language an input source types: the first of its language tags that starts with
  // a code of the language table ("ru", "en", ..., case-insensitively).
  std::optional<KeyboardLanguage> language(const platform::InputSource& source) const;
  // The installed (enabled or not) source with exactly this identifier.
  platform::InputSource source(const std::string& withID) const;
  // Whether the current keyboard source is the program's own input method.
  bool isKavrinSelected() const;
  // "current=en; kavrinInstalled=false; kavrinSelected=false; available=ID:en, ID:ru"
  std::string diagnostic() const;
  // Every language of the set has at least one enabled keyboard layout.
  bool hasKeyboardLayouts(const LanguageSet& languages) const;
  // The languages of the set that have at least one enabled keyboard layout.
  LanguageSet languagesWithKeyboardLayouts(const LanguageSet& languages) const;
  // Selects the first enabled layout of the language that can be selected.
  bool select(KeyboardLanguage language) const;

  // Whether a source is a keyboard layout (not an input method or palette).
  bool isKeyboardLayout(const platform::InputSource& source) const;
  // The language of the current keyboard source when it is a keyboard layout.
  std::optional<KeyboardLanguage> currentLayoutLanguage() const;

 private:
  platform::InputSourceService& service_;
};

}  // namespace kavrin
