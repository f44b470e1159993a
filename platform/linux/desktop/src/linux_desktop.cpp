// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/linux_desktop.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <syslog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kavrin/linux/layout_switchers.h"

namespace kavrin::linux_desktop {

// Builds the desktop services on one X connection, joins them with callbacks and feeds them its
// events; it also writes the log to syslog and, when KAVRIN_LOG is set, to stderr.
// LinuxDesktop::open creates the parts, links them and selects the X events before the main loop
// source is added. From then on dispatchXEvents drains the connection and passes each event to the
// workspace, then to the key grab, and what is left to the layout handling. The callbacks hold raw
// pointers to parts that the same LinuxDesktop owns.
SystemLog::SystemLog() {
  const char* level = std::getenv("KAVRIN_LOG");
  if (level && *level) {
    toStderr_ = true;
    if (std::strcmp(level, "debug") == 0) {
      stderrLevel_ = platform::LogLevel::debug;
      debug_ = true;
    } else if (std::strcmp(level, "error") == 0) {
      stderrLevel_ = platform::LogLevel::error;
    } else {
      // Any other non-empty value, such as "1", turns stderr on at the default level.
      stderrLevel_ = platform::LogLevel::defaultLevel;
    }
  }
}

// syslog gets every message except debug ones, which need KAVRIN_LOG=debug. The stderr level
// filters only the copy written to stderr.
void SystemLog::write(const platform::LogHandle& handle, platform::LogLevel level,
                      platform::FixedMessage message) {
  using platform::LogLevel;
  if (level == LogLevel::debug && !debug_) return;
  int priority = LOG_NOTICE;
  switch (level) {
    case LogLevel::debug:
      priority = LOG_DEBUG;
      break;
    case LogLevel::info:
      priority = LOG_INFO;
      break;
    case LogLevel::defaultLevel:
      priority = LOG_NOTICE;
      break;
    case LogLevel::error:
      priority = LOG_ERR;
      break;
    case LogLevel::fault:
      priority = LOG_CRIT;
      break;
  }
  // Only fixed texts ever get here (FixedMessage cannot hold anything else).
  syslog(LOG_USER | priority, "%s %s: %.*s", handle.subsystem.c_str(), handle.category.c_str(),
         static_cast<int>(message.text().size()), message.text().data());
  // Compares the numeric values of the enumerators, so their order in LogLevel decides what is
  // shown.
  if (toStderr_ && static_cast<int>(level) >= static_cast<int>(stderrLevel_)) {
    std::fprintf(stderr, "%s [%s] %.*s\n", handle.subsystem.c_str(), handle.category.c_str(),
                 static_cast<int>(message.text().size()), message.text().data());
  }
}

// Returns null only when the X display cannot be opened, and XDisplay::open then receives the
// error pointer. Accessibility is created before the workspace, which takes a pointer to it.
std::unique_ptr<LinuxDesktop> LinuxDesktop::open(std::string* error) {
  auto display = XDisplay::open(error);
  if (!display) return nullptr;
  std::unique_ptr<LinuxDesktop> desktop(new LinuxDesktop);
  desktop->display_ = display;
  desktop->layouts_ = std::make_unique<XkbLayouts>(display);
  // GNOME Shell and KDE own the layout: a lock of the XKB group alone does not last there.
  desktop->layouts_->setSwitcher(chooseLayoutSwitcher(display));
  desktop->keys_ = std::make_unique<XKeyGrab>(display);
  desktop->accessibility_ = std::make_unique<AtspiAccessibility>();
  desktop->workspace_ = std::make_unique<XWorkspace>(display, desktop->accessibility_.get());
  desktop->keys_->beforeBoundary = [accessibility = desktop->accessibility_.get()](
                                       const std::u32string& typed, double deadline) {
    accessibility->waitForTypedWord(typed, deadline);
  };
  desktop->keys_->groupHint =
      [sources = desktop->layouts_.get(), workspace = desktop->workspace_.get(),
       accessibility = desktop->accessibility_.get()](std::optional<int> group) {
        // A group means that a key is being held, and none means that it is up. All three parts
        // are told in the same call so that they agree on it.
        sources->heldGroup = group;
        workspace->setKeyHeld(group.has_value());
        accessibility->setKeyHeld(group.has_value());
      };
  auto frontmostProcess = [ws = desktop->workspace_.get()]() -> std::optional<platform::ProcessID> {
    auto app = ws->frontmostApplication();
    // Process id 0 stands for "unknown" and becomes none, so callers never look up process 0.
    if (!app || app->processIdentifier == 0) return std::nullopt;
    return app->processIdentifier;
  };
  desktop->keys_->frontmostProcess = frontmostProcess;
  desktop->accessibility_->frontmostProcess = frontmostProcess;

  Display* x = display->get();
  // Layout switches, keymap changes and names set by setxkbmap.
  XkbSelectEvents(x, XkbUseCoreKbd,
                  XkbNewKeyboardNotifyMask | XkbMapNotifyMask | XkbNamesNotifyMask,
                  XkbNewKeyboardNotifyMask | XkbMapNotifyMask | XkbNamesNotifyMask);
  // Asks for state events only when the group changes; otherwise each press of Shift or Control
  // would wake this process too.
  XkbSelectEventDetails(x, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
  XSelectInput(x, display->root(), PropertyChangeMask);
  XFlush(x);

  auto* self = desktop.get();
  // Xlib may have read events into its own queue already, and the descriptor then shows nothing to
  // read. The XPending check finds those events.
  desktop->xSource_ = std::make_unique<FdSource>(
      display->fd(), [x] { return XPending(x) > 0; }, [self] { self->dispatchXEvents(); });
  return desktop;
}

LinuxDesktop::~LinuxDesktop() {
  // Removed before the other members are destroyed, so the main loop cannot call dispatchXEvents
  // on a half-destroyed object.
  xSource_.reset();
}

void LinuxDesktop::dispatchXEvents() {
  Display* x = display_->get();
  while (XPending(x) > 0) {
    XEvent event;
    XNextEvent(x, &event);
    workspace_->noteXEvent(event);
    // An event that the key grab has taken goes no further; the workspace has already seen it
    // above.
    if (keys_->handleXEvent(event)) continue;
    // All XKB events arrive under this single event type; the kind is in xkb_type.
    if (event.type == display_->xkbEventBase()) {
      auto* xkb = reinterpret_cast<XkbEvent*>(&event);
      switch (xkb->any.xkb_type) {
        case XkbStateNotify:
          keys_->groupChanged(xkb->state.locked_group);
          break;
        case XkbNewKeyboardNotify:
        case XkbMapNotify:
        case XkbNamesNotify:
          // A changed keymap makes both the layout list and the key grab's mapping out of date, so
          // both are told.
          layouts_->invalidate();
          keys_->keyboardMappingChanged();
          break;
        default:
          break;
      }
    } else if (event.type == PropertyNotify && event.xproperty.window == display_->root()) {
      // Compared by atom: the root window's properties change at every focus change
      // under a window manager, and asking an atom's name is a round trip.
      if (!rulesNamesAtom_) rulesNamesAtom_ = XInternAtom(x, "_XKB_RULES_NAMES", False);
      if (event.xproperty.atom == rulesNamesAtom_) layouts_->invalidate();
    }
  }
}

// Dereferences the parts that open() has filled in. The spell checker is the one service that the
// caller brings.
platform::Platform LinuxDesktop::platform(platform::SpellChecker& spell) {
  return platform::Platform{*accessibility_, *layouts_, *keys_, *workspace_, spell, queue_, log_};
}

}  // namespace kavrin::linux_desktop
