// SPDX-License-Identifier: GPL-3.0-or-later
// The browser path on a live desktop: Chromium with a local page and its renderer's
// accessibility on. Its fields offer text and selection over AT-SPI but no editing, so
// the word is selected through accessibility and the replacement typed with XTest.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/linux/linux_desktop.h"
#include "kavrin/monitor/event_monitor.h"
#include "support/live_desktop.h"
#include "support/live_monitor.h"

namespace kavrin::desktop_test {
namespace {

using namespace std::chrono_literals;
using platform::Field;

constexpr const char* kChromium = "/usr/bin/chromium";

// Chromium in its own process group, so that it goes with all its helpers.
class Chromium {
 public:
  explicit Chromium(const std::string& initialText = "") {
    const char* work = std::getenv("KAVRIN_DESKTOP_WORKDIR");
    std::string profile = std::string(work ? work : "/tmp") + "/chromium-profile";
    std::string page = std::string("file://") + KAVRIN_SOURCE_DIR +
                       "/tests/desktop/browser_field.html#" + initialText;
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      std::freopen("/dev/null", "w", stderr);
      std::string dataDir = "--user-data-dir=" + profile;
      execl(kChromium, "chromium", "--no-sandbox", "--force-renderer-accessibility",
            "--no-first-run", "--no-default-browser-check", "--disable-gpu",
            "--window-size=800,600", dataDir.c_str(), page.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Chromium() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    for (int i = 0; i < 200 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) usleep(10000);
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

std::u16string valueOf(platform::FocusedField& fields, const Field& field) {
  return fields.wholeText(field).value_or(u"<unreadable>");
}

// Gives Chromium's window the keyboard and waits until its page field has focus.
Field focusChromiumField(linux_desktop::LinuxDesktop& desktopRef, const Chromium& chromium) {
  auto* desktop = &desktopRef;
  Field field;
  bool found = pumpUntil(
      [&] {
        std::string id = std::to_string(chromium.pid());
        std::system(("xdotool search --pid " + id +
                     " --class chromium 2>/dev/null | tail -1 | "
                     "xargs -r xdotool windowfocus --sync >/dev/null 2>&1")
                        .c_str());
        auto focused = desktop->accessibility().focusedElement();
        if (!focused) return false;
        if (desktop->accessibility().role(focused) != platform::FieldRole::textField) return false;
        field = focused;
        return true;
      },
      30000ms * kSlowBuildFactor);
  return found ? field : Field();
}

void correctsInChromium(const std::string& initialText, const std::u16string& before) {
  LiveMonitorSession session;
  std::string error;
  ASSERT_TRUE(session.open(&error)) << error;
  linux_desktop::LinuxDesktop* desktop = session.desktop.get();
  EventMonitor& monitor = *session.monitor;
  const int& corrections = session.corrections;
  ASSERT_TRUE(monitor.start());

  Chromium chromium(initialText);
  Keyboard keyboard;
  keyboard.lockGroup(0);
  Field field = focusChromiumField(*desktop, chromium);
  ASSERT_TRUE(field) << "Chromium's page field never had focus";
  auto front = desktop->workspace().frontmostApplication();
  ASSERT_TRUE(front && front->applicationId);
  EXPECT_TRUE(EventMonitor::browserEditors().contains(*front->applicationId))
      << *front->applicationId;

  keyboard.type("ghbdtn", 20ms);
  // A loaded machine (or a sanitizer build) may still be drawing the letters: the word
  // must be in the field before its Space, as when a person types.
  ASSERT_TRUE(
      pumpUntil([&] { return valueOf(desktop->accessibility(), field) == before + u"ghbdtn"; },
                3000ms * kSlowBuildFactor));
  keyboard.space();
  // The field shows the typed replacement first; the program confirms it a little later.
  bool corrected = pumpUntil(
      [&] {
        return corrections == 1 && valueOf(desktop->accessibility(), field) == before + u"привет ";
      },
      3000ms * kSlowBuildFactor);
  EXPECT_TRUE(corrected) << "corrections: " << corrections;
  EXPECT_EQ(valueOf(desktop->accessibility(), field), before + u"привет ");
  pumpFor(50ms);
  EXPECT_EQ(keyboard.group(), 1);
  // The next keys type Cyrillic, and a Russian word stays as it is.
  keyboard.type("vbh", 20ms);
  ASSERT_TRUE(
      pumpUntil([&] { return valueOf(desktop->accessibility(), field) == before + u"привет мир"; },
                3000ms * kSlowBuildFactor));
  keyboard.space();
  EXPECT_TRUE(
      pumpUntil([&] { return valueOf(desktop->accessibility(), field) == before + u"привет мир "; },
                3000ms * kSlowBuildFactor));
  pumpFor(100ms);
  EXPECT_EQ(corrections, 1);
  monitor.stop();
}

class BrowserPathLive : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!desktopReady()) GTEST_SKIP() << desktopFailure();
    if (!std::filesystem::exists(kChromium)) GTEST_SKIP() << "chromium is not installed";
  }
};

TEST_F(BrowserPathLive, WordInAChromiumFieldIsReplacedByTypedText) {
  correctsInChromium("", u"");
}

// Chromium takes a selection in UTF-16 units but checks it against its length in code
// points: after a character outside the Basic Multilingual Plane, the word at the end of
// the text cannot be selected. The browser path notices that the selection never shows
// and leaves the field as it was.
TEST_F(BrowserPathLive, CharacterOutsideTheBasicPlaneBeforeTheLastWordLeavesTheFieldAlone) {
  LiveMonitorSession session;
  std::string error;
  ASSERT_TRUE(session.open(&error)) << error;
  linux_desktop::LinuxDesktop* desktop = session.desktop.get();
  EventMonitor& monitor = *session.monitor;
  const int& corrections = session.corrections;
  ASSERT_TRUE(monitor.start());
  Chromium chromium("%F0%9F%98%80%20");
  Keyboard keyboard;
  keyboard.lockGroup(0);
  Field field = focusChromiumField(*desktop, chromium);
  ASSERT_TRUE(field);
  keyboard.type("ghbdtn", 20ms);
  keyboard.space();
  ASSERT_TRUE(pumpUntil(
      [&] { return valueOf(desktop->accessibility(), field) == u"\U0001F600 ghbdtn "; }, 3000ms));
  pumpFor(300ms);
  EXPECT_EQ(valueOf(desktop->accessibility(), field), u"\U0001F600 ghbdtn ");
  EXPECT_EQ(corrections, 0);
  auto selection = desktop->accessibility().selection(field);
  ASSERT_TRUE(selection);
  EXPECT_EQ(*selection, (platform::TextRange{10, 0})) << "the caret is back after the space";
  EXPECT_EQ(keyboard.group(), 0);
  monitor.stop();
}

}  // namespace
}  // namespace kavrin::desktop_test
