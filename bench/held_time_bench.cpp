// SPDX-License-Identifier: GPL-3.0-or-later
// kavrin-held-bench: how long the Linux backend holds a boundary key, on a live private
// desktop with real GTK 3 and Qt 5 fields and the typing monitor running: from the
// moment the grabbed key press is seen to the moment it is released to the application,
// for words that are corrected and for words that are not, and for the undo key (Pause)
// taking a correction back. Prints p50, p95 and max.
//
//   kavrin-held-bench [WORDS]     (default 200 words per toolkit and kind)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/linux/linux_desktop.h"
#include "kavrin/monitor/event_monitor.h"
#include "kavrin/platform/keys.h"
#include "live_monitor_session.h"
#include "support/live_desktop.h"

using namespace std::chrono_literals;
using namespace kavrin;
using namespace kavrin::desktop_test;

namespace {

struct Figures {
  double p50 = 0, p95 = 0, max = 0;
  int samples = 0;
  int correct = 0;
};

Figures summarise(std::vector<double> ms, int correct) {
  Figures f;
  f.samples = static_cast<int>(ms.size());
  f.correct = correct;
  if (ms.empty()) return f;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * (ms.size() - 1) + 0.5))];
  };
  f.p50 = at(0.50);
  f.p95 = at(0.95);
  f.max = ms.back();
  return f;
}

// What is timed: the Space after a word that is corrected or left alone, or the Pause
// that takes a correction back right after its Space.
// A correction that also changes the two short words typed before the word ("b z ghbdtn" is
// "и я привет") is timed as its own kind.
enum class Kind { correcting, withWordsBefore, leftAlone, undoKey };

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::correcting:
      return "correcting";
    case Kind::withWordsBefore:
      return "+words before";
    case Kind::leftAlone:
      return "left alone";
    case Kind::undoKey:
      return "Pause undo";
  }
  return "";
}

Figures run(linux_desktop::LinuxDesktop& desktop, Toolkit toolkit, const std::string& field,
            Kind kind, int words) {
  const bool correcting = kind != Kind::leftAlone;
  FieldApp app(toolkit);
  if (!app.ready()) {
    std::fprintf(stderr, "the %s window did not start\n", toolkitName(toolkit));
    return {};
  }
  Keyboard keyboard;
  app.focus(field);
  pumpUntil([&] { return desktop.accessibility().focusedProcess() == app.pid(); });
  pumpFor(50ms);
  std::vector<double> held;
  int correct = 0;
  const std::string keys = correcting ? "ghbdtn" : "hello";
  const bool wordsBefore = kind == Kind::withWordsBefore;
  const std::string prefix = wordsBefore ? "b z " : "";
  const std::string expected = wordsBefore ? "и я привет " : correcting ? "привет " : "hello ";
  std::string line;
  for (int i = 0; i < words; ++i) {
    // The short words are decided by the sentence before them too: each such line starts
    // afresh.
    if (i % 10 == 0 || wordsBefore) {
      app.setText(field, "");
      line.clear();
      pumpFor(10ms);
    }
    keyboard.lockGroup(0);
    if (!prefix.empty()) {
      // The short words first, left alone at their own Spaces (not timed).
      keyboard.type(prefix, 8ms);
      if (!pumpUntil([&] { return app.text(field) == line + prefix; }, 1000ms)) {
        line = app.text(field);
        continue;
      }
    }
    // A brisk typist: 8 ms between keys.
    keyboard.type(keys, 8ms);
    double before = desktop.keys().lastReleased;
    keyboard.space();
    if (!pumpUntil([&] { return desktop.keys().lastReleased > before; }, 2000ms)) continue;
    if (kind == Kind::undoKey) {
      // The correction must show before its undo can be timed.
      if (!pumpUntil([&] { return app.text(field) == line + expected; }, 1000ms)) {
        line = app.text(field);
        continue;
      }
      before = desktop.keys().lastReleased;
      keyboard.tap(platform::x11Keycode(platform::key::kPause));
      if (!pumpUntil([&] { return desktop.keys().lastReleased > before; }, 2000ms)) continue;
    }
    held.push_back((desktop.keys().lastReleased - desktop.keys().lastPressSeen) * 1000.0);
    line += kind == Kind::undoKey ? keys + " " : expected;
    if (bench::lineLanded(app, field, line)) ++correct;
  }
  return summarise(held, correct);
}

}  // namespace

int main(int argc, char** argv) {
  int words = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  return bench::withLiveMonitor(
      "kavrin-held-bench", [&](linux_desktop::LinuxDesktop& desktop, EventMonitor&) {
        int status = 0;
        std::printf("key held (press seen -> released to the application), %d words each\n", words);
        std::printf("%-8s %-11s %-12s %8s %8s %8s %9s\n", "toolkit", "field", "words", "p50 ms",
                    "p95 ms", "max ms", "in field");
        for (Toolkit toolkit : {Toolkit::gtk, Toolkit::qt}) {
          // A single-line and a multi-line field: toolkits answer them differently.
          for (const char* field : {"entry", "area"}) {
            for (Kind kind :
                 {Kind::correcting, Kind::withWordsBefore, Kind::leftAlone, Kind::undoKey}) {
              Figures f = run(desktop, toolkit, field, kind, words);
              std::printf("%-8s %-11s %-12s %8.3f %8.3f %8.3f %5d/%d\n", toolkitName(toolkit),
                          field == std::string("entry") ? "single-line" : "multi-line",
                          kindName(kind), f.p50, f.p95, f.max, f.correct, f.samples);
              std::fflush(stdout);
            }
          }
        }
        return status;
      });
}
