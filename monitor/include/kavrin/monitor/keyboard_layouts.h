// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "kavrin/core/keyboard_language.h"
#include "kavrin/core/language_set.h"
#include "kavrin/platform/layouts.h"

namespace kavrin {

// The program's own input method as its daemon reports it, for the diagnostic line.
struct OwnInputMethod {
  bool installed = false;
  bool selected = false;  // it types now, in place of a layout
};

// The program's questions to the user's keyboard layouts, and the one action: selecting
// the layout of a language. No state: every call reads the desktop afresh.
class KeyboardLayouts {
 public:
  explicit KeyboardLayouts(platform::Layouts& layouts) : layouts_(layouts) {}

  // The language a layout types: its tag starts with a code of the language table ("ru",
  // "en-GB", ..., case-insensitively).
  static std::optional<KeyboardLanguage> language(const platform::Layout& layout);
  // "current=en; kavrinInstalled=false; kavrinSelected=false; available=ID:en, ID:ru"
  std::string diagnostic(OwnInputMethod own = {}) const;
  // Every language of the set has at least one layout.
  bool hasKeyboardLayouts(const LanguageSet& languages) const;
  // The languages of the set that have at least one layout.
  LanguageSet languagesWithKeyboardLayouts(const LanguageSet& languages) const;
  // Selects the first layout of the language that can be selected.
  bool select(KeyboardLanguage language) const;
  // The language of the current layout; none while an input method types.
  std::optional<KeyboardLanguage> currentLayoutLanguage() const;

 private:
  platform::Layouts& layouts_;
};

}  // namespace kavrin
