// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "kavrin/linux/atspi_accessibility.h"
#include "kavrin/linux/glib_main_queue.h"
#include "kavrin/linux/linux_desktop.h"
#include "kavrin/platform/key_grab.h"
#include "kavrin/platform/layouts.h"
#include "kavrin/platform/workspace.h"

namespace kavrin::linux_desktop {

// The desktop where no X display can be reached (a Wayland session without Xwayland).
// The accessibility bus, the main queue and the log work as everywhere; the boundary keys,
// the layouts and the window with the keyboard are X11's, so here the key grab never
// starts, the layout list is empty and no application is frontmost: the typing monitor
// stays off, and the input method corrects words in the Wayland windows.
class DisplaylessDesktop {
 public:
  DisplaylessDesktop();
  ~DisplaylessDesktop();
  DisplaylessDesktop(const DisplaylessDesktop&) = delete;
  DisplaylessDesktop& operator=(const DisplaylessDesktop&) = delete;

  AtspiAccessibility& accessibility() { return *accessibility_; }
  platform::Layouts& layouts() { return *layouts_; }
  platform::KeyGrab& keys() { return *keys_; }
  platform::Workspace& workspace() { return *workspace_; }
  GlibMainQueue& queue() { return queue_; }
  SystemLog& log() { return log_; }

 private:
  std::unique_ptr<AtspiAccessibility> accessibility_;
  std::unique_ptr<platform::Layouts> layouts_;
  std::unique_ptr<platform::KeyGrab> keys_;
  std::unique_ptr<platform::Workspace> workspace_;
  GlibMainQueue queue_;
  SystemLog log_;
};

// Whether an X display is named at all (DISPLAY set and not empty).
bool xDisplayNamed();

}  // namespace kavrin::linux_desktop
