// SPDX-License-Identifier: GPL-3.0-or-later
// kavrin-soak: a typing soak on a live private desktop with the typing monitor running:
// English and Russian words typed through XTest into a GTK 3 and a Qt 5 field, each
// with whatever layout is active, at a fixed pause per key. Reports characters lost,
// doubled or reordered (words neither as typed nor as corrected), corrections missed,
// and how long the boundary keys were held (p50, p95, max).
//
//   kavrin-soak [WORDS] [PAUSE_MS] [FIELD] [TOOLKIT]   (default 10000 words, 10 ms, area, both)
//
// FIELD is entry (single-line) or area (multi-line); PAUSE_MS 0 types at full speed;
// TOOLKIT is gtk, qt or both.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/linux/linux_desktop.h"
#include "kavrin/monitor/event_monitor.h"
#include "live_monitor_session.h"
#include "support/live_desktop.h"
#include "support/typing_soak.h"

using namespace std::chrono_literals;
using namespace kavrin;
using namespace kavrin::desktop_test;

int main(int argc, char** argv) {
  int words = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  double pauseMs = argc > 2 ? std::atof(argv[2]) : 10.0;
  std::string field = argc > 3 ? argv[3] : "area";
  std::string which = argc > 4 ? argv[4] : "both";
  if ((field != "entry" && field != "area") ||
      (which != "gtk" && which != "qt" && which != "both")) {
    std::fprintf(stderr, "usage: kavrin-soak [WORDS] [PAUSE_MS] [entry|area] [gtk|qt|both]\n");
    return 2;
  }
  std::vector<Toolkit> toolkits;
  if (which != "qt") toolkits.push_back(Toolkit::gtk);
  if (which != "gtk") toolkits.push_back(Toolkit::qt);
  return bench::withLiveMonitor("kavrin-soak", [&](linux_desktop::LinuxDesktop& desktop,
                                                   EventMonitor& monitor) {
    int status = 0;
    std::printf("soak: %d words per toolkit, %.1f ms per key, %s field\n", words, pauseMs,
                field == "entry" ? "single-line" : "multi-line");
    std::printf("%-6s %7s %7s %9s %7s %8s %7s %8s %8s %8s\n", "field", "words", "wrong",
                "corrected", "missed", "damaged", "layout", "p50 ms", "p95 ms", "max ms");
    for (Toolkit toolkit : toolkits) {
      FieldApp app(toolkit);
      if (!app.ready()) {
        std::fprintf(stderr, "the %s window did not start\n", toolkitName(toolkit));
        status = 1;
        continue;
      }
      app.focus(field);
      pumpUntil([&] { return desktop.accessibility().focusedProcess() == app.pid(); });
      pumpFor(50ms);
      Keyboard().lockGroup(0);
      SoakOptions options;
      options.words = words;
      options.pause = std::chrono::microseconds(static_cast<long>(pauseMs * 1000));
      options.field = field;
      SoakResult r = runSoak(desktop, monitor, app, options);
      Percentiles p = percentiles(r.heldMs);
      std::printf("%-6s %7d %7d %9d %7d %8d %7d %8.3f %8.3f %8.3f\n", toolkitName(toolkit), r.words,
                  r.wrongLayoutWords, r.corrected, r.missedCorrections, r.damagedWords,
                  r.layoutMismatches, p.p50, p.p95, p.max);
      Percentiles c = percentiles(r.heldCorrectingMs), a = percentiles(r.heldLeftAloneMs);
      std::printf(
          "       held correcting %zu: %.3f / %.3f / %.3f ms; left alone %zu: %.3f / %.3f / %.3f "
          "ms\n",
          r.heldCorrectingMs.size(), c.p50, c.p95, c.max, r.heldLeftAloneMs.size(), a.p50, a.p95,
          a.max);
      for (const auto& example : r.examples) std::printf("    %s\n", example.c_str());
      std::fflush(stdout);
      if (r.damagedWords > 0) status = 1;
    }
    return status;
  });
}
