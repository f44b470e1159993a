// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/x_window_hints.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kavrin::linux_desktop {

namespace {

// Asks the window manager to keep a window above the others and on every workspace. Each request
// is a client message sent to the root window, with the target window named inside the event.
// These are requests only: without a window manager nothing changes.
void sendToRoot(Display* display, Window window, const char* type, long a, long b, long c) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, type, False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = a;
  event.xclient.data.l[1] = b;
  event.xclient.data.l[2] = c;
  event.xclient.data.l[3] = 1;  // from an application
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace

void keepAboveOnEveryWorkspace(Display* display, unsigned long window) {
  if (!display || !window) return;
  constexpr long kAdd = 1;
  Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
  Atom sticky = XInternAtom(display, "_NET_WM_STATE_STICKY", False);
  sendToRoot(display, window, "_NET_WM_STATE", kAdd, static_cast<long>(above),
             static_cast<long>(sticky));
  // This message carries its source indication in the second value, hence the 1; 0xFFFFFFFF stands
  // for all desktops.
  sendToRoot(display, window, "_NET_WM_DESKTOP", 0xFFFFFFFFL, 1, 0);
  XFlush(display);
}

}  // namespace kavrin::linux_desktop
