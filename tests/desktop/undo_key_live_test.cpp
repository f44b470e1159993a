// SPDX-License-Identifier: GPL-3.0-or-later
// The undo key on the real backend: Pause typed with XTest into real GTK 3 and Qt 5
// fields on a private desktop, with the monitor running.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kavrin/core/unicode.h"
#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/linux/linux_desktop.h"
#include "kavrin/monitor/event_monitor.h"
#include "kavrin/platform/keys.h"
#include "support/live_desktop.h"
#include "support/live_monitor_fixture.h"

// Last: its macros must not reach the headers above.
#include <X11/Xlib.h>

namespace kavrin::desktop_test {
namespace {

using namespace std::chrono_literals;
using linux_desktop::LinuxDesktop;

// Runs each undo key test against a GTK and a Qt window, with real key presses and the real
// backend. The base fixture opens the session; SetUp then hooks learnWord and opens the window,
// but leaves the monitor stopped so that a test can arrange the desktop first. A test calls
// startAndFocus, types, presses Pause and checks three things: the field's text, the active layout
// and the words collected in `learned`.
class LiveUndoKey : public LiveMonitorFixture {
 protected:
  void SetUp() override {
    LiveMonitorFixture::SetUp();
    // A skip or a fatal failure in the base SetUp returns only from that function; going on would
    // use a null monitor.
    if (IsSkipped() || HasFatalFailure()) return;
    monitor->learnWord = [this](KeyboardLanguage language, const std::u16string& word) {
      learned.emplace_back(language, unicode::toUtf8(word));
    };
    app = std::make_unique<FieldApp>(GetParam());
    ASSERT_TRUE(app->ready());
    keyboard.lockGroup(0);
  }

  void startAndFocus(const std::string& field = "entry") {
    ASSERT_TRUE(monitor->start());
    ASSERT_TRUE(session.focus(*app, field));
  }

  ::testing::AssertionResult fieldBecomes(const std::string& expected,
                                          const std::string& field = "entry") {
    // Qualified because this overload hides the base's, which an unqualified call would not find.
    return LiveMonitorFixture::fieldBecomes(*app, expected, field);
  }

  void pause() { keyboard.tap(platform::x11Keycode(platform::key::kPause)); }

  std::unique_ptr<FieldApp> app;
  std::vector<std::pair<KeyboardLanguage, std::string>> learned;
};

TEST_P(LiveUndoKey, TakesTheCorrectionBackAndLearnsTheWord) {
  startAndFocus();
  keyboard.type("ghbdtn");
  keyboard.space();
  ASSERT_TRUE(fieldBecomes("привет "));
  ASSERT_EQ(keyboard.group(), 1);
  pause();
  ASSERT_TRUE(fieldBecomes("ghbdtn "));
  // Text and layout are read over separate connections, so the layout is polled rather than
  // expected at once.
  EXPECT_TRUE(pumpUntil([&] { return keyboard.group() == 0; })) << "the English layout is back";
  ASSERT_EQ(learned.size(), 1u);
  EXPECT_EQ(learned[0].first, KeyboardLanguage::english);
  EXPECT_EQ(learned[0].second, "ghbdtn");
  // The caret stands after the separator: typing goes on there.
  keyboard.type("ok");
  EXPECT_TRUE(fieldBecomes("ghbdtn ok"));
}

// The single letters b and z change together with the word after them, so one Pause must restore
// all three. Only "ghbdtn" is learned.
TEST_P(LiveUndoKey, TakesBackTheShortWordsChangedWithTheWord) {
  startAndFocus();
  keyboard.type("b z ghbdtn");
  keyboard.space();
  ASSERT_TRUE(fieldBecomes("и я привет "));
  pause();
  ASSERT_TRUE(fieldBecomes("b z ghbdtn "));
  EXPECT_TRUE(pumpUntil([&] { return keyboard.group() == 0; }));
  ASSERT_EQ(learned.size(), 1u);
  EXPECT_EQ(learned[0].second, "ghbdtn");
}

// Here nothing was corrected, so Pause converts the word by its keys: h, e, l, l, o give р, у, д,
// д, щ. Neither direction counts as a correction or teaches a word.
TEST_P(LiveUndoKey, ConvertsTheLastWordAndBack) {
  startAndFocus();
  keyboard.type("hello");
  keyboard.space();
  ASSERT_TRUE(fieldBecomes("hello "));
  pause();
  ASSERT_TRUE(fieldBecomes("руддщ "));
  EXPECT_TRUE(pumpUntil([&] { return keyboard.group() == 1; }));
  pause();
  ASSERT_TRUE(fieldBecomes("hello "));
  // The layout must be back before the next keys, or "ghbdtn" would come out in Russian letters.
  EXPECT_TRUE(pumpUntil([&] { return keyboard.group() == 0; }));
  // Right after the word as well, without a separator.
  keyboard.type("ghbdtn");
  ASSERT_TRUE(fieldBecomes("hello ghbdtn"));
  pause();
  ASSERT_TRUE(fieldBecomes("hello привет"));
  EXPECT_TRUE(learned.empty());
  EXPECT_EQ(corrections, 0);
}

TEST_P(LiveUndoKey, PasswordFieldIsNeverTouched) {
  startAndFocus("password");
  keyboard.type("ghbdtn");
  pause();
  // An absent change cannot be polled for, so the test gives the monitor time to act and then
  // looks.
  pumpFor(150ms);
  EXPECT_EQ(app->text("password"), "ghbdtn");
  EXPECT_EQ(keyboard.group(), 0);
}

// Another program holds Pause: correction runs all the same, without the undo key.
TEST_P(LiveUndoKey, PauseHeldByAnotherProgramCostsNothingElse) {
  Display* other = XOpenDisplay(nullptr);
  ASSERT_TRUE(other);
  const Window root = DefaultRootWindow(other);
  // Grabbed before the monitor starts, from a separate connection: X refuses a second client the
  // same key and modifiers.
  XGrabKey(other, static_cast<int>(platform::x11Keycode(platform::key::kPause)), 0, root, False,
           GrabModeAsync, GrabModeAsync);
  // Makes sure the server holds the grab before startAndFocus goes on.
  XSync(other, False);
  startAndFocus();
  keyboard.type("ghbdtn");
  keyboard.space();
  EXPECT_TRUE(fieldBecomes("привет "));
  pause();
  pumpFor(150ms);
  EXPECT_EQ(app->text("entry"), "привет ");
  EXPECT_TRUE(learned.empty());
  // Gives the key back, so that later tests in this process can use Pause.
  XUngrabKey(other, static_cast<int>(platform::x11Keycode(platform::key::kPause)), 0, root);
  XCloseDisplay(other);
}

INSTANTIATE_TEST_SUITE_P(Toolkits, LiveUndoKey, ::testing::Values(Toolkit::gtk, Toolkit::qt),
                         [](const auto& info) { return std::string(toolkitName(info.param)); });

}  // namespace
}  // namespace kavrin::desktop_test
