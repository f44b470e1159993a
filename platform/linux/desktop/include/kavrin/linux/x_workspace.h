// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "kavrin/linux/x_display.h"
#include "kavrin/platform/workspace.h"

namespace kavrin::linux_desktop {

class AtspiAccessibility;

// The program's own identifier (its desktop-file id).
std::string ownApplicationIdentifier();

// The workspace of an X desktop: the frontmost application is the one owning the active
// window (_NET_ACTIVE_WINDOW; without a window manager, the top-level window that has
// the input focus). Its identifier is its desktop-file id when the window names one,
// otherwise its window class; its process comes from _NET_WM_PID.
class XWorkspace final : public platform::Workspace {
 public:
  XWorkspace(std::shared_ptr<XDisplay> display, AtspiAccessibility* accessibility);

  std::optional<platform::RunningApplication> frontmostApplication() override;
  std::optional<std::string> ownApplicationId() override;
  bool secureInputActive() override;

  // The top-level window with the keyboard, 0 when none.
  unsigned long activeWindow();
  // While a boundary key is held nobody can move the keyboard focus, so the answer is
  // read once and kept until the key is released; otherwise it is read every time.
  void setKeyHeld(bool held) {
    held_ = held;
    cachedAt_ = -1;
  }

 private:
  std::optional<platform::RunningApplication> readFrontmost();
  std::shared_ptr<XDisplay> display_;
  AtspiAccessibility* accessibility_;
  // One correction asks several times, while the keyboard is held.
  std::optional<platform::RunningApplication> cached_;
  double cachedAt_ = -1;
  bool held_ = false;
  unsigned long lastWindow_ = 0;
  std::optional<platform::RunningApplication> lastApplication_;
};

}  // namespace kavrin::linux_desktop
