// SPDX-License-Identifier: GPL-3.0-or-later
// What the onboarding's and the dashboard's "enable" button runs, run alone against the
// desktop's running GNOME Shell: prints whether it took and the extension's state after.
#include <cstdio>

#include "kavrin/linux/layout_switchers.h"

int main() {
  namespace ld = kavrin::linux_desktop;
  const bool enabled = ld::enableGnomeExtension();
  const ld::GnomeExtensionState state = ld::gnomeExtensionState();
  std::printf("%s shellRunning=%d installed=%d listed=%d\n", enabled ? "enabled" : "failed",
              state.shellRunning, state.installed, state.enabled);
  return enabled ? 0 : 1;
}
