// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

typedef struct _XDisplay Display;

namespace kavrin::linux_desktop {

class FdSource;

// Whether a modifier key (Shift, Control, Alt, Super) is down right now.
bool modifiersDown(Display* display);
// Presses and releases Control plus the key of `keysym` through XTest, for the focused
// application (its copy and paste shortcuts). False when the key has no key code.
bool sendControlKey(Display* display, unsigned long keysym);

// A global shortcut on the X display (Shift+Pause for the selection conversion): a
// passive grab of one key with its modifiers on the root window, in every Caps Lock and
// Num Lock variant, on a connection of its own. `pressed` runs on the main context when
// the key is released (after the grab has let the keyboard go, so the application has it
// back); holding the key down runs it once.
class XHotkey {
 public:
  // None, with a reason, when there is no display or another program holds the shortcut.
  // `keysym` and `modifiers` are X values (XK_Pause, ShiftMask).
  static std::unique_ptr<XHotkey> grab(unsigned long keysym, unsigned modifiers,
                                       std::function<void()> pressed, std::string* error = nullptr);
  ~XHotkey();
  XHotkey(const XHotkey&) = delete;
  XHotkey& operator=(const XHotkey&) = delete;

  struct Impl;

 private:
  explicit XHotkey(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace kavrin::linux_desktop
