#pragma once

#include <cstdint>
#include <optional>

namespace kavrin::linux_desktop {

// The engine names keys by the virtual key codes of the other desktop the program was
// first written for; X names them by evdev scan code + 8. Both describe the physical
// position on the keyboard, so the translation is a fixed table, independent of the
// layout the keys are typed in.
std::optional<std::uint16_t> virtualKeyCode(unsigned xKeycode);
std::optional<unsigned> xKeycode(std::uint16_t virtualKeyCode);

// The X key codes of the three word boundaries and of the Alt keys.
inline constexpr unsigned kXKeycodeSpace = 65;
inline constexpr unsigned kXKeycodeReturn = 36;
inline constexpr unsigned kXKeycodeKeypadEnter = 104;
// The undo key, Pause; Shift+Pause is another program's.
inline constexpr unsigned kXKeycodePause = 127;

}  // namespace kavrin::linux_desktop
