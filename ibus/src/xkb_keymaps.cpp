// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/ibus/xkb_keymaps.h"

#include <xkbcommon/xkbcommon.h>

#include "kavrin/base/utf.h"
#include "kavrin/core/language_table.h"

namespace kavrin::ibus {

// Works out what text or keysym a key gives under a chosen language's XKB layout, whatever layout
// the desktop is using. A language's keymap is compiled on first use and cached with a single
// xkb_state. Lookups overwrite that state with the event's own modifiers, so nothing carries over
// from the previous key, but two lookups must not run at once on the same object.
struct XkbLanguageKeymaps::Keymap {
  xkb_keymap* keymap = nullptr;
  xkb_state* state = nullptr;
  xkb_mod_index_t shift = XKB_MOD_INVALID;
  xkb_mod_index_t caps = XKB_MOD_INVALID;
  xkb_mod_index_t num = XKB_MOD_INVALID;
  xkb_mod_index_t levelThree = XKB_MOD_INVALID;
  ~Keymap() {
    if (state) xkb_state_unref(state);
    if (keymap) xkb_keymap_unref(keymap);
  }
};

namespace {

// Turns a modifier index into its mask bit: 0 gives 1, 4 gives 16. A modifier the keymap lacks
// adds nothing, and the check also avoids an out-of-range shift.
xkb_mod_mask_t bit(xkb_mod_index_t index) {
  return index == XKB_MOD_INVALID ? 0 : 1u << index;
}

}  // namespace

XkbLanguageKeymaps::XkbLanguageKeymaps() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

XkbLanguageKeymaps::~XkbLanguageKeymaps() {
  // Members are destroyed after this body, so without the loop the keymaps would outlive this
  // object's reference to their context.
  for (auto& keymap : keymaps_) keymap.reset();
  if (context_) xkb_context_unref(context_);
}

std::string_view XkbLanguageKeymaps::layoutName(KeyboardLanguage language) {
  return languageInfo(language).xkbLayout;
}

XkbLanguageKeymaps::Keymap* XkbLanguageKeymaps::keymap(KeyboardLanguage language) {
  const auto index = static_cast<std::size_t>(language);
  if (tried_[index]) return keymaps_[index].get();
  // Set before the attempt, so a layout that fails to compile is not tried again: later calls
  // return the null slot.
  tried_[index] = true;
  if (!context_) return nullptr;
  const std::string layout(layoutName(language));
  xkb_rule_names names{};
  names.rules = "evdev";
  names.model = "pc105";
  // The names struct only borrows this pointer, so the local string has to live until the compile
  // call returns.
  names.layout = layout.c_str();
  auto result = std::make_unique<Keymap>();
  result->keymap = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!result->keymap) return nullptr;
  result->state = xkb_state_new(result->keymap);
  if (!result->state) return nullptr;
  result->shift = xkb_keymap_mod_get_index(result->keymap, XKB_MOD_NAME_SHIFT);
  result->caps = xkb_keymap_mod_get_index(result->keymap, XKB_MOD_NAME_CAPS);
  result->num = xkb_keymap_mod_get_index(result->keymap, XKB_MOD_NAME_NUM);
  // AltGr is ISO_Level3_Shift, on Mod5 in the evdev rules.
  result->levelThree = xkb_keymap_mod_get_index(result->keymap, "Mod5");
  keymaps_[index] = std::move(result);
  return keymaps_[index].get();
}

bool XkbLanguageKeymaps::typesKeysym(unsigned keycode, unsigned keysym, const KeyEvent& key) {
  // Both sides are lowercased, so a difference in case alone does not prevent a match.
  const xkb_keysym_t wanted = xkb_keysym_to_lower(keysym);
  for (KeyboardLanguage language :
       {KeyboardLanguage::english, KeyboardLanguage::russian, KeyboardLanguage::german,
        KeyboardLanguage::spanish, KeyboardLanguage::french}) {
    Keymap* map = keymap(language);
    if (!map) continue;
    const xkb_mod_mask_t depressed =
        (key.shift ? bit(map->shift) : 0) | (key.levelThree ? bit(map->levelThree) : 0);
    // Caps Lock and Num Lock go in as locked modifiers, Shift and level three as held ones; the
    // zeros at the end select the first layout group.
    const xkb_mod_mask_t locked =
        (key.capsLock ? bit(map->caps) : 0) | (key.numLock ? bit(map->num) : 0);
    xkb_state_update_mask(map->state, depressed, 0, locked, 0, 0, 0);
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(map->state, keycode);
    if (sym != XKB_KEY_NoSymbol && xkb_keysym_to_lower(sym) == wanted) return true;
  }
  return false;
}

bool XkbLanguageKeymaps::available(KeyboardLanguage language) {
  return keymap(language) != nullptr;
}

std::optional<std::u16string> XkbLanguageKeymaps::text(KeyboardLanguage language,
                                                       const KeyEvent& key) {
  Keymap* map = keymap(language);
  if (!map) return std::nullopt;
  const xkb_mod_mask_t depressed =
      (key.shift ? bit(map->shift) : 0) | (key.levelThree ? bit(map->levelThree) : 0);
  const xkb_mod_mask_t locked =
      (key.capsLock ? bit(map->caps) : 0) | (key.numLock ? bit(map->num) : 0);
  xkb_state_update_mask(map->state, depressed, 0, locked, 0, 0, 0);
  char buffer[64];
  const int length = xkb_state_key_get_utf8(map->state, key.keycode, buffer, sizeof buffer);
  // The return value is the full length needed, without the terminator, so 64 or more means the
  // buffer holds truncated text.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return std::nullopt;
  std::u32string codePoints =
      utf::utf8ToUtf32(std::string_view(buffer, static_cast<std::size_t>(length)));
  for (char32_t c : codePoints) {
    // One control character rejects the whole result: Tab produces U+0009 and so counts as a key
    // without text.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return std::nullopt;
  }
  return utf::utf8ToUtf16(std::string_view(buffer, static_cast<std::size_t>(length)));
}

}  // namespace kavrin::ibus
