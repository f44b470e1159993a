// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keys as the platform seam names them: physical keys by their evdev code (the numbering
// of linux/input-event-codes.h, which libxkbcommon's keymaps use; an X11 key code is the
// evdev code + 8), what a key types by its keysym (libxkbcommon's XKB_KEY_* values), and
// the one list of word boundaries that the key grab, the typing monitor and the input
// method share.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kavrin::platform {

// Physical keys, evdev codes (KEY_* of linux/input-event-codes.h).
namespace key {
inline constexpr std::uint32_t kEscape = 1;        // KEY_ESC
inline constexpr std::uint32_t kBackspace = 14;    // KEY_BACKSPACE
inline constexpr std::uint32_t kTab = 15;          // KEY_TAB
inline constexpr std::uint32_t kEnter = 28;        // KEY_ENTER: Return
inline constexpr std::uint32_t kSpace = 57;        // KEY_SPACE
inline constexpr std::uint32_t kKeypadEnter = 96;  // KEY_KPENTER
inline constexpr std::uint32_t kHome = 102;        // KEY_HOME
inline constexpr std::uint32_t kUp = 103;          // KEY_UP
inline constexpr std::uint32_t kLeft = 105;        // KEY_LEFT
inline constexpr std::uint32_t kRight = 106;       // KEY_RIGHT
inline constexpr std::uint32_t kEnd = 107;         // KEY_END
inline constexpr std::uint32_t kDown = 108;        // KEY_DOWN
inline constexpr std::uint32_t kDelete = 111;      // KEY_DELETE
inline constexpr std::uint32_t kPause = 119;       // KEY_PAUSE: the undo key
}  // namespace key

// X11 numbers keys by evdev code + 8.
inline constexpr std::uint32_t kX11KeycodeOffset = 8;
constexpr std::uint32_t x11Keycode(std::uint32_t evdevCode) {
  return evdevCode + kX11KeycodeOffset;
}
constexpr std::optional<std::uint32_t> evdevCode(std::uint32_t x11Keycode) {
  if (x11Keycode < kX11KeycodeOffset) return std::nullopt;
  return x11Keycode - kX11KeycodeOffset;
}

// Keysyms (XKB_KEY_* of xkbcommon-keysyms.h) the word boundaries type.
namespace keysym {
inline constexpr std::uint32_t kSpace = 0x0020;        // XKB_KEY_space
inline constexpr std::uint32_t kKeypadSpace = 0xff80;  // XKB_KEY_KP_Space
inline constexpr std::uint32_t kReturn = 0xff0d;       // XKB_KEY_Return
inline constexpr std::uint32_t kIsoEnter = 0xfe34;     // XKB_KEY_ISO_Enter
inline constexpr std::uint32_t kKeypadEnter = 0xff8d;  // XKB_KEY_KP_Enter
}  // namespace keysym

// What ends a word. Space types a space after the word; Return and keypad Enter a line
// break (or whatever the field makes of them: a single-line field may type nothing).
enum class Boundary : std::uint8_t { space, returnKey, keypadEnter };

struct BoundaryKey {
  Boundary boundary;
  std::uint32_t keysym;
  // The physical key that types it on every layout; 0 when the keymap decides (a keypad
  // Space, an ISO Enter): the grab then takes whichever key the keymap gives it.
  std::uint32_t key;
};

// Every keysym that ends a word, and the key that types it everywhere.
inline constexpr std::array<BoundaryKey, 5> kBoundaryKeys = {{
    {Boundary::space, keysym::kSpace, key::kSpace},
    {Boundary::space, keysym::kKeypadSpace, 0},
    {Boundary::returnKey, keysym::kReturn, key::kEnter},
    {Boundary::returnKey, keysym::kIsoEnter, 0},
    {Boundary::keypadEnter, keysym::kKeypadEnter, key::kKeypadEnter},
}};

// The boundary a keysym types; none for every other keysym.
constexpr std::optional<Boundary> boundaryOfKeysym(std::uint32_t sym) {
  for (const BoundaryKey& k : kBoundaryKeys) {
    if (k.keysym == sym) return k.boundary;
  }
  return std::nullopt;
}

// The boundary of a physical key that is one on every layout; none for every other key.
constexpr std::optional<Boundary> boundaryOfKey(std::uint32_t evdev) {
  if (evdev == 0) return std::nullopt;
  for (const BoundaryKey& k : kBoundaryKeys) {
    if (k.key == evdev) return k.boundary;
  }
  return std::nullopt;
}

// The separators a boundary leaves after a word in a field: a space, a no-break space
// (editors that keep a space at the end of a line visible), a line break.
inline constexpr std::array<char16_t, 4> kBoundarySeparators = {u' ', u'\u00A0', u'\n', u'\r'};

constexpr bool isBoundarySeparator(char16_t c) {
  for (char16_t s : kBoundarySeparators) {
    if (s == c) return true;
  }
  return false;
}
// One separator and nothing else.
constexpr bool isBoundarySeparator(std::u16string_view text) {
  return text.size() == 1 && isBoundarySeparator(text.front());
}
// The separators Space leaves.
constexpr bool isSpaceSeparator(char16_t c) {
  return c == u' ' || c == u'\u00A0';
}

}  // namespace kavrin::platform
