// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

// Xlib types without dragging Xlib's macros into every file that names the display.
typedef struct _XDisplay Display;

namespace kavrin::linux_desktop {

// The program's one connection to the X server, with the extensions the backend uses.
// Opened from DISPLAY; everything runs on the main thread.
class XDisplay {
 public:
  // None, with a reason in `error`, when there is no display or an extension is missing.
  static std::shared_ptr<XDisplay> open(std::string* error = nullptr);
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  Display* get() const { return display_; }
  unsigned long root() const { return root_; }
  int fd() const;
  int xkbEventBase() const { return xkbEventBase_; }
  int xiOpcode() const { return xiOpcode_; }

 private:
  XDisplay() = default;
  Display* display_ = nullptr;
  unsigned long root_ = 0;
  int xkbEventBase_ = 0;
  int xiOpcode_ = 0;
};

// Runs `body` with X protocol errors caught instead of ending the process; answers the
// first error code seen (0 when none). Synchronises with the server before answering.
int withXErrorsCaught(Display* display, const std::function<void()>& body);

}  // namespace kavrin::linux_desktop
