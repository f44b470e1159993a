// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The typing monitor on the real Linux backend of the private desktop, with the Hunspell
// dictionaries: the one set-up of the live monitor tests and of the live benchmarks (the
// tests' fixture over it is in live_monitor_fixture.h).

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/linux/linux_desktop.h"
#include "kavrin/monitor/event_monitor.h"
#include "support/live_desktop.h"

namespace kavrin::desktop_test {

class LiveMonitorSession {
 public:
  LiveMonitorSession() = default;
  LiveMonitorSession(const LiveMonitorSession&) = delete;
  LiveMonitorSession& operator=(const LiveMonitorSession&) = delete;
  ~LiveMonitorSession() { close(); }

  // Opens the backend on the private desktop and builds the monitor (not started),
  // counting its corrections and searches; false with the reason when there is no
  // desktop. `dictionaries` are loaded first when given.
  bool open(std::string* error, const std::vector<std::string>& dictionaries = {}) {
    desktop = linux_desktop::LinuxDesktop::open(error);
    if (!desktop) return false;
    if (!dictionaries.empty()) spell.preload(dictionaries);
    monitor = std::make_unique<EventMonitor>(desktop->platform(spell));
    monitor->didCorrect = [this] { ++corrections; };
    monitor->showSearch = [this] { ++searches; };
    return true;
  }
  // The monitor goes first, then the backend: both before the desktop they talk to.
  void close() {
    if (monitor) monitor->stop();
    monitor.reset();
    desktop.reset();
  }

  // Gives `field` of `app` the keyboard and waits until the backend saw the focus move
  // there.
  bool focus(FieldApp& app, const std::string& field = "entry") {
    app.focus(field);
    const bool moved = pumpUntil([&] {
      return desktop->accessibility().focusedElement() &&
             desktop->accessibility().focusedProcess() == app.pid();
    });
    pumpFor(std::chrono::milliseconds(20));
    return moved;
  }

  // Waits until `field` of `app` shows `expected` (the monitor having had its turn);
  // `seen` is what it showed last.
  bool fieldBecomes(FieldApp& app, const std::string& expected, std::string* seen,
                    const std::string& field = "entry",
                    std::chrono::milliseconds timeout = std::chrono::milliseconds(3000)) {
    return pumpUntil([&] { return (*seen = app.text(field)) == expected; }, timeout);
  }

  linux_desktop::HunspellSpellChecker spell;
  std::unique_ptr<linux_desktop::LinuxDesktop> desktop;
  std::unique_ptr<EventMonitor> monitor;
  int corrections = 0;
  int searches = 0;
};

}  // namespace kavrin::desktop_test
