// The typing monitor on the real backend: words typed with XTest key codes into real
// GTK 3 and Qt 5 fields on a private desktop, corrected at the boundary key.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/linux/linux_desktop.h"
#include "kavrin/monitor/event_monitor.h"
#include "support/live_desktop.h"

namespace kavrin::desktop_test {
namespace {

using namespace std::chrono_literals;
using linux_desktop::LinuxDesktop;

class LiveMonitor : public ::testing::TestWithParam<Toolkit> {
 protected:
  void SetUp() override {
    if (!desktopReady()) GTEST_SKIP() << desktopFailure();
    std::string error;
    desktop = LinuxDesktop::open(&error);
    ASSERT_TRUE(desktop) << error;
    monitor = std::make_unique<EventMonitor>(desktop->platform(spell));
    monitor->didCorrect = [this] { ++corrections; };
    monitor->showSearch = [this] { ++searches; };
    ASSERT_TRUE(monitor->start());
    app = std::make_unique<FieldApp>(GetParam());
    ASSERT_TRUE(app->ready());
    keyboard.lockGroup(0);
  }

  void TearDown() override {
    if (monitor) monitor->stop();
  }

  // Focuses `field` and waits until the backend has seen the focus move there.
  void focus(const std::string& field = "entry") {
    app->focus(field);
    ASSERT_TRUE(pumpUntil([&] {
      auto focused = desktop->accessibility().focusedElement();
      return focused && desktop->accessibility().focusedProcess() == app->pid();
    }));
    pumpFor(20ms);
  }

  // Waits until the field shows `expected` (and the monitor has had its turn).
  ::testing::AssertionResult fieldBecomes(const std::string& expected,
                                          const std::string& field = "entry",
                                          std::chrono::milliseconds timeout = 3000ms) {
    std::string seen;
    bool ok = pumpUntil(
        [&] {
          seen = app->text(field);
          return seen == expected;
        },
        timeout);
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "field holds \"" << seen << "\", expected \""
                                         << expected << "\"";
  }

  linux_desktop::HunspellSpellChecker spell;
  std::unique_ptr<LinuxDesktop> desktop;
  std::unique_ptr<EventMonitor> monitor;
  std::unique_ptr<FieldApp> app;
  Keyboard keyboard;
  int corrections = 0;
  int searches = 0;
};

TEST_P(LiveMonitor, WrongLayoutWordIsCorrectedAndTheLayoutSwitched) {
  focus();
  keyboard.type("ghbdtn");
  keyboard.space();
  ASSERT_TRUE(fieldBecomes("привет "));
  EXPECT_EQ(corrections, 1);
  EXPECT_EQ(keyboard.group(), 1) << "the Russian layout is selected";
  // The same keys now type Cyrillic, and a Russian word is left as it is.
  keyboard.type("ghbdtn");
  keyboard.space();
  ASSERT_TRUE(fieldBecomes("привет привет "));
  pumpFor(50ms);
  EXPECT_EQ(corrections, 1);
}

INSTANTIATE_TEST_SUITE_P(Toolkits, LiveMonitor, ::testing::Values(Toolkit::gtk, Toolkit::qt),
                         [](const auto& info) { return std::string(toolkitName(info.param)); });

}  // namespace
}  // namespace kavrin::desktop_test
