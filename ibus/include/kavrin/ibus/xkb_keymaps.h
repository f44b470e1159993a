// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kavrin/ibus/engine_logic.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace kavrin::ibus {

// The keyboard layouts the engine types with, one XKB keymap per language compiled by
// libxkbcommon from the system's XKB data (the language table's layouts: us, ru, ...), whatever
// layout the desktop itself has. Keymaps are compiled on first use.
class XkbLanguageKeymaps final : public LayoutKeymaps {
 public:
  XkbLanguageKeymaps();
  ~XkbLanguageKeymaps() override;
  XkbLanguageKeymaps(const XkbLanguageKeymaps&) = delete;
  XkbLanguageKeymaps& operator=(const XkbLanguageKeymaps&) = delete;

  // The XKB layout of a language.
  static std::string_view layoutName(KeyboardLanguage language);

  // What the key types with Shift, Caps Lock, Num Lock and AltGr as in the event; none
  // for a key without text and for control characters (Tab, Escape, Return).
  std::optional<std::u16string> text(KeyboardLanguage language, const KeyEvent& key) override;
  // Whether the key at X key code `keycode` gives `keysym` in any language's keymap with
  // the event's modifiers (a letter's two cases count as one).
  bool typesKeysym(unsigned keycode, unsigned keysym, const KeyEvent& modifiers);
  // Whether the language's keymap could be compiled.
  bool available(KeyboardLanguage language);

 private:
  struct Keymap;
  Keymap* keymap(KeyboardLanguage language);

  xkb_context* context_ = nullptr;
  std::array<std::unique_ptr<Keymap>, kKeyboardLanguageCount> keymaps_;
  std::array<bool, kKeyboardLanguageCount> tried_{};
};

}  // namespace kavrin::ibus
