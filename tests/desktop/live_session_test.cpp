// SPDX-License-Identifier: GPL-3.0-or-later
// The monitor over a session's life on the real backend: a window manager that owns
// Alt+Space, focused applications that quit or crash and the ones started after them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/linux/linux_desktop.h"
#include "kavrin/monitor/event_monitor.h"
#include "support/live_desktop.h"
#include "support/live_monitor_fixture.h"
#include "support/typing_soak.h"

namespace kavrin::desktop_test {
namespace {

using namespace std::chrono_literals;
using linux_desktop::LinuxDesktop;

class LiveSession : public LiveMonitorFixture {
 protected:
  void focus(FieldApp& app, const std::string& field = "entry") {
    ASSERT_TRUE(session.focus(app, field));
  }

  using LiveMonitorFixture::fieldBecomes;

  // Types a wrong-layout word and checks it is corrected in `app`.
  void expectCorrected(FieldApp& app) {
    app.setText("entry", "");
    keyboard.lockGroup(0);
    pumpFor(20ms);
    int before = corrections;
    keyboard.type("ghbdtn");
    // A window that has just come up answers slowly on a loaded machine; the Space waits
    // for letters still on their way only so long and then leaves the word alone (the
    // typing tests' subject). Here the word is in the field before its Space.
    ASSERT_TRUE(fieldBecomes(app, "ghbdtn"));
    keyboard.space();
    EXPECT_TRUE(fieldBecomes(app, "привет "));
    EXPECT_EQ(corrections, before + 1);
  }
};

// openbox's default configuration binds Alt+Space to its window menu: correction runs
// anyway, quick search reports its shortcut as taken, and takes it once it is free.
TEST_P(LiveSession, AWindowManagerOwningAltSpaceDoesNotStopCorrection) {
  auto wm = std::make_unique<WindowManager>();
  ASSERT_TRUE(wm->ready()) << "openbox did not start";
  ASSERT_TRUE(monitor->start()) << "the boundary keys are free: the monitor must start";
  EXPECT_FALSE(desktop->keys().claimSearchShortcut());
  FieldApp app(GetParam());
  ASSERT_TRUE(app.ready());
  focus(app);
  expectCorrected(app);
  // Alt+Space is the window manager's: no search opens, nothing reaches the field.
  keyboard.lockGroup(0);
  keyboard.altSpace();
  pumpFor(150ms);
  keyboard.tap(9);  // Escape closes the window menu it opened
  pumpFor(100ms);
  keyboard.type("a");
  EXPECT_TRUE(fieldBecomes(app, "привет a"));
  pumpFor(50ms);
  EXPECT_EQ(searches, 0);

  wm.reset();
  EXPECT_TRUE(desktop->keys().claimSearchShortcut()) << "taken again once it is free";
  focus(app);
  keyboard.altSpace();
  ASSERT_TRUE(pumpUntil([&] { return searches == 1; }));
}

enum class Ending { quit, kill9 };

// The focused application goes away; one of the same toolkit started after it is
// corrected like the first.
TEST_P(LiveSession, AnApplicationStartedAfterTheFocusedOneEndedIsCorrected) {
  ASSERT_TRUE(monitor->start());
  for (auto [ending, managed] : {std::pair{Ending::quit, false}, std::pair{Ending::kill9, false},
                                 std::pair{Ending::kill9, true}}) {
    SCOPED_TRACE(std::string(ending == Ending::quit ? "quit" : "kill -9") +
                 (managed ? ", openbox" : ", no window manager"));
    std::unique_ptr<WindowManager> wm;
    if (managed) wm = std::make_unique<WindowManager>();
    auto first = std::make_unique<FieldApp>(GetParam(), "Kavrin first");
    ASSERT_TRUE(first->ready());
    focus(*first);
    expectCorrected(*first);
    if (ending == Ending::quit) {
      first->quit();
    } else {
      first->kill9();
    }
    pumpFor(100ms);
    FieldApp second(GetParam(), "Kavrin second");
    ASSERT_TRUE(second.ready());
    focus(second);
    expectCorrected(second);
  }
}

// Typing with no pause at all between keys: the application lags behind the keyboard.
// The monitor may leave a word uncorrected then, but never loses, doubles or reorders a
// character, in single- and multi-line fields.
TEST_P(LiveSession, TypingAtFullSpeedLosesNothing) {
  ASSERT_TRUE(monitor->start());
  FieldApp app(GetParam());
  ASSERT_TRUE(app.ready());
  for (const char* field : {"entry", "area"}) {
    SCOPED_TRACE(field);
    focus(app, field);
    keyboard.lockGroup(0);
    SoakOptions options;
    options.words = 60;
    options.pause = std::chrono::microseconds(0);
    options.field = field;
    options.wordsPerRound = 30;
    options.correctionsRequired = false;
    SoakResult result = runSoak(*desktop, *monitor, app, options);
    EXPECT_EQ(result.words, 60);
    EXPECT_EQ(result.damagedWords, 0) << ::testing::PrintToString(result.examples);
    EXPECT_GT(result.wrongLayoutWords, 0);
  }
}

// Switching the private session's accessibility on is stored in that session's settings
// database, never in the settings of the user who runs the suite.
TEST(PrivateDesktop, LeavesTheUsersSettingsUntouched) {
  char home[] = "/tmp/kavrin-user-XXXXXX";
  ASSERT_NE(mkdtemp(home), nullptr);
  std::string script = std::string(KAVRIN_SOURCE_DIR) + "/tests/desktop/private-desktop.sh";
  // As a user starts it: their own home, no settings directory named.
  std::string command = std::string("env -u XDG_CONFIG_HOME HOME=") + home + " bash " + script +
                        " run sh -c 'test -d \"$XDG_CONFIG_HOME\"' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << "the private desktop did not run";
  std::string left = std::string("find ") + home + " -mindepth 1 | grep -q .";
  EXPECT_NE(std::system(left.c_str()), 0) << "something was written under the user's home";
  [[maybe_unused]] int removed = std::system((std::string("rm -rf ") + home).c_str());
}

INSTANTIATE_TEST_SUITE_P(Toolkits, LiveSession, ::testing::Values(Toolkit::gtk, Toolkit::qt),
                         [](const auto& info) { return std::string(toolkitName(info.param)); });

}  // namespace
}  // namespace kavrin::desktop_test
