// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

typedef struct _XDisplay Display;

namespace kavrin::linux_desktop {

// Asks the window manager to keep a mapped top-level window above the others and on
// every workspace (_NET_WM_STATE_ABOVE and _NET_WM_STATE_STICKY, _NET_WM_DESKTOP all).
// Without a window manager nothing answers, and nothing is needed.
void keepAboveOnEveryWorkspace(Display* display, unsigned long window);

}  // namespace kavrin::linux_desktop
