// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The live monitor tests' fixture over the shared live-monitor session.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/live_desktop.h"
#include "support/live_monitor.h"

namespace kavrin::desktop_test {

// The live tests' fixture, for each toolkit: the session opened, the keyboard on the first
// layout; a test's own SetUp starts the monitor and opens field windows as it needs.
class LiveMonitorFixture : public ::testing::TestWithParam<Toolkit> {
 protected:
  void SetUp() override {
    if (!desktopReady()) GTEST_SKIP() << desktopFailure();
    std::string error;
    ASSERT_TRUE(session.open(&error)) << error;
    desktop = session.desktop.get();
    monitor = session.monitor.get();
    keyboard.lockGroup(0);
  }
  void TearDown() override {
    if (monitor) monitor->stop();
  }

  ::testing::AssertionResult fieldBecomes(
      FieldApp& app, const std::string& expected, const std::string& field = "entry",
      std::chrono::milliseconds timeout = std::chrono::milliseconds(3000)) {
    std::string seen;
    if (session.fieldBecomes(app, expected, &seen, field, timeout))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "field holds \"" << seen << "\", expected \"" << expected << "\"";
  }

  LiveMonitorSession session;
  linux_desktop::LinuxDesktop* desktop = nullptr;
  EventMonitor* monitor = nullptr;
  Keyboard keyboard;
  linux_desktop::HunspellSpellChecker& spell = session.spell;
  int& corrections = session.corrections;
  int& searches = session.searches;
};

}  // namespace kavrin::desktop_test
