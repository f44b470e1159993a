// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-up and teardown the live benchmarks share: a private desktop, the real
// Linux backend with the English and Russian dictionaries, and the typing monitor
// running on it while the benchmark's body types.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/live_desktop.h"
#include "support/live_monitor.h"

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
    desktop_test::LiveMonitorSession session;
    std::string error;
    if (!session.open(&error, {"en_US", "ru_RU"})) {
      std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
    } else if (!session.monitor->start()) {
      std::fprintf(stderr, "%s: the monitor did not start\n", tool);
    } else {
      status = body(*session.desktop, *session.monitor);
    }
  }  // the monitor and the backend go before the desktop they talk to
  desktop_test::stopPrivateDesktop();
  return status;
}

// Waits up to a second for the field to show `line`; true when it does. When it does
// not, `line` becomes what the field shows (said on standard error with
// KAVRIN_BENCH_VERBOSE), so the next word is measured from there and one miss counts once.
inline bool lineLanded(desktop_test::FieldApp& app, const std::string& field, std::string& line) {
  using namespace std::chrono_literals;
  if (desktop_test::pumpUntil([&] { return app.text(field) == line; }, 1000ms)) return true;
  const std::string seen = app.text(field);
  if (std::getenv("KAVRIN_BENCH_VERBOSE")) {
    std::fprintf(stderr, "expected \"%s\", the field shows \"%s\"\n", line.c_str(), seen.c_str());
  }
  line = seen;
  return false;
}

}  // namespace kavrin::bench
