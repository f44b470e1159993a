// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "kavrin/linux/x_display.h"

typedef union _XEvent XEvent;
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
  // read once and kept until the key is released.
  void setKeyHeld(bool held) {
    held_ = held;
    cachedAt_ = -1;
  }

  // An X event of the backend's connection: the ones that say the frontmost window may
  // have changed (the active window announced, the focus leaving the window, the window
  // or the window manager gone) make the next call read it again.
  void noteXEvent(const XEvent& event);

 private:
  std::optional<platform::RunningApplication> readFrontmost();
  // Watches the window found for the events that end its answer; false when the front
  // moved meanwhile, and the answer is not kept.
  bool watch(unsigned long window, unsigned long focusWindow, bool windowManager);
  void unwatch();
  // Looks through the events already received (without taking them): a key's work may
  // run before the main loop has handed them over.
  void noteQueuedEvents();
  std::shared_ptr<XDisplay> display_;
  AtspiAccessibility* accessibility_;
  // One correction asks several times, while the keyboard is held.
  std::optional<platform::RunningApplication> cached_;
  double cachedAt_ = -1;
  bool held_ = false;
  unsigned long lastWindow_ = 0;
  std::optional<platform::RunningApplication> lastApplication_;
  // The frontmost application as last read, kept while no event says otherwise: reading
  // it takes several round trips, and every key's check asks for it.
  std::optional<platform::RunningApplication> front_;
  bool frontKnown_ = false;
  unsigned long frontSerial_ = 0;  // events before this request number are in the answer
  unsigned long watchedClient_ = 0;
  unsigned long watchedFocus_ = 0;  // without a window manager: the top level with the focus
  unsigned long watchedCheck_ = 0;  // the window manager's check window
  unsigned long activeAtom_ = 0;
  unsigned long checkAtom_ = 0;
};

}  // namespace kavrin::linux_desktop
