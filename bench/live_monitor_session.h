// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-up and teardown the live benchmarks share: a private desktop, the real
// Linux backend with the English and Russian dictionaries, and the typing monitor
// running on it while the benchmark's body types.

#include <cstdio>
#include <string>

#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/linux/linux_desktop.h"
#include "kavrin/monitor/event_monitor.h"
#include "support/live_desktop.h"

namespace kavrin::bench {

// Runs body(desktop, monitor) and returns its status; 1, with a line on standard error
// naming the tool, when the desktop or the monitor cannot be brought up.
template <class Body>
int withLiveMonitor(const char* tool, Body body) {
  if (!desktop_test::startPrivateDesktop()) {
    std::fprintf(stderr, "%s: %s\n", tool, desktop_test::desktopFailure().c_str());
    return 1;
  }
  int status = 1;
  {
    std::string error;
    auto desktop = linux_desktop::LinuxDesktop::open(&error);
    if (!desktop) {
      std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
    } else {
      linux_desktop::HunspellSpellChecker spell;
      spell.preload({"en_US", "ru_RU"});
      EventMonitor monitor(desktop->platform(spell));
      if (!monitor.start()) {
        std::fprintf(stderr, "%s: the monitor did not start\n", tool);
      } else {
        status = body(*desktop, monitor);
        monitor.stop();
      }
    }
  }  // the monitor and the backend go before the desktop they talk to
  desktop_test::stopPrivateDesktop();
  return status;
}

}  // namespace kavrin::bench
