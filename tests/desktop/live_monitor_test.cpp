// SPDX-License-Identifier: GPL-3.0-or-later
// The typing monitor on the real backend: words typed with XTest key codes into real
// GTK 3 and Qt 5 fields on a private desktop, corrected at the boundary key.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/linux/linux_desktop.h"
#include "kavrin/monitor/event_monitor.h"
#include "support/live_desktop.h"
#include "support/live_monitor_fixture.h"

namespace kavrin::desktop_test {
namespace {

using namespace std::chrono_literals;
using linux_desktop::LinuxDesktop;

class LiveMonitor : public LiveMonitorFixture {
 protected:
  void SetUp() override {
    LiveMonitorFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(monitor->start());
    app = std::make_unique<FieldApp>(GetParam());
    ASSERT_TRUE(app->ready());
    keyboard.lockGroup(0);
  }

  // Focuses `field` and waits until the backend has seen the focus move there.
  void focus(const std::string& field = "entry") { ASSERT_TRUE(session.focus(*app, field)); }

  // Waits until the field shows `expected` (and the monitor has had its turn).
  ::testing::AssertionResult fieldBecomes(const std::string& expected,
                                          const std::string& field = "entry",
                                          std::chrono::milliseconds timeout = 3000ms) {
    return LiveMonitorFixture::fieldBecomes(*app, expected, field, timeout);
  }

  std::unique_ptr<FieldApp> app;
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

// The short words right before a corrected word ("b z" is "и я") change with it in the
// same verified edit; a word of the sentence's own language stays inside it.
TEST_P(LiveMonitor, ShortWordsBeforeChangeWithTheWordAfterThem) {
  focus();
  keyboard.type("b z ghbdtn");
  keyboard.space();
  ASSERT_TRUE(fieldBecomes("и я привет "));
  pumpFor(30ms);
  EXPECT_EQ(corrections, 1);
  EXPECT_EQ(keyboard.group(), 1);
  // Typed with the Russian layout now: "руку" (the keys of "here") stays in its sentence.
  keyboard.type("jy gjlyzk here");
  keyboard.space();
  ASSERT_TRUE(fieldBecomes("и я привет он поднял руку "));
  pumpFor(30ms);
  EXPECT_EQ(corrections, 1);
  EXPECT_EQ(keyboard.group(), 1);
}

enum class Boundary { space, returnKey, keypadEnter };

struct WordCase {
  const char* name;
  const char* field;
  int group;         // layout active while typing: 0 English, 1 Russian
  const char* keys;  // the keys, named by what they type on a US keyboard
  Boundary boundary;
  const char* expected;
  int groupAfter;
};

const WordCase kWordCases[] = {
    {"ReturnInAMultiLineField", "area", 0, "ghbdtn", Boundary::returnKey, "привет\n", 1},
    {"KeypadEnter", "area", 0, "ghbdtn", Boundary::keypadEnter, "привет\n", 1},
    {"CapitalisedWord", "entry", 0, "Ghbdtn", Boundary::space, "Привет ", 1},
    {"TrailingPunctuation", "entry", 0, "ghbdtn!", Boundary::space, "привет! ", 1},
    {"EnglishTypedInTheRussianLayout", "entry", 1, "hello", Boundary::space, "hello ", 0},
    {"RightLayoutIsLeftAlone", "entry", 0, "hello", Boundary::space, "hello ", 0},
};

class LiveWords : public LiveMonitor {};

TEST_P(LiveWords, WordsAreCorrectedAtEachBoundary) {
  for (const auto& c : kWordCases) {
    SCOPED_TRACE(c.name);
    app->setText(c.field, "");
    focus(c.field);
    keyboard.lockGroup(c.group);
    pumpFor(20ms);
    keyboard.type(c.keys);
    switch (c.boundary) {
      case Boundary::space:
        keyboard.space();
        break;
      case Boundary::returnKey:
        keyboard.returnKey();
        break;
      case Boundary::keypadEnter:
        keyboard.keypadEnter();
        break;
    }
    EXPECT_TRUE(fieldBecomes(c.expected, c.field));
    pumpFor(30ms);
    EXPECT_EQ(keyboard.group(), c.groupAfter);
  }
  // Every read stayed inside the text: Qt warns for each position asked past its end.
  if (app->toolkit() == Toolkit::qt) EXPECT_EQ(app->warnings(), 0);
}

// The layout changes only together with an edit of the word that was verified in the
// field: a word left as typed keeps the layout it was typed in, whatever the decision.
TEST_P(LiveMonitor, TheLayoutSwitchesOnlyWithTheWordsRepair) {
  struct Typed {
    const char* keys;  // US key names
    int group;         // the layout active while typing
    const char* asTyped;
  };
  const Typed cases[] = {
      {"The", 1, "Еру"}, {"the", 1, "еру"},     {"Ghbdtn", 0, "Ghbdtn"}, {"ntcn", 0, "ntcn"},
      {"I", 1, "Ш"},     {"hello", 1, "руддщ"}, {"Rfr", 0, "Rfr"},       {"yes", 1, "нуы"},
  };
  for (const char* field : {"entry", "area"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(field) + ": " + c.keys);
      app->setText(field, "");
      focus(field);
      keyboard.lockGroup(c.group);
      pumpFor(20ms);
      keyboard.type(c.keys);
      keyboard.space();
      std::string typed = std::string(c.asTyped) + " ";
      std::string seen;
      // Settled: the Space is in the field, with the word corrected or not.
      ASSERT_TRUE(pumpUntil([&] {
        seen = app->text(field);
        return !seen.empty() && seen.back() == ' ';
      }));
      pumpFor(30ms);
      seen = app->text(field);
      if (seen == typed) {
        EXPECT_EQ(keyboard.group(), c.group) << "the layout changed, the word did not";
      } else {
        EXPECT_NE(keyboard.group(), c.group)
            << "the word was repaired as \"" << seen << "\" but the layout kept";
      }
    }
  }
}

TEST_P(LiveMonitor, FullSpeedTypingLosesDoublesOrReordersNothing) {
  focus();
  // No pause between keys at all: the application lags behind the keyboard, and the
  // boundary waits (briefly) until the word is in the field.
  keyboard.type("ghbdtn vbh rfr ltkf ctujlyz ", 0us);
  ASSERT_TRUE(fieldBecomes("привет мир как дела сегодня "));
  EXPECT_GE(corrections, 1);
  keyboard.lockGroup(0);
  app->setText("entry", "");
  pumpFor(30ms);
  keyboard.type("ntcn jlby ldf nhb xtnsht gznm ", 0us);
  ASSERT_TRUE(fieldBecomes("тест один два три четыре пять "));
}

TEST_P(LiveMonitor, PasswordFieldIsNeverTouched) {
  focus("password");
  keyboard.type("ghbdtn");
  keyboard.space();
  ASSERT_TRUE(fieldBecomes("ghbdtn ", "password"));
  pumpFor(100ms);
  EXPECT_EQ(app->text("password"), "ghbdtn ");
  EXPECT_EQ(corrections, 0);
  EXPECT_EQ(keyboard.group(), 0);
}

TEST_P(LiveMonitor, ExcludedApplicationIsNeverTouched) {
  auto front = desktop->workspace().frontmostApplication();
  focus();
  front = desktop->workspace().frontmostApplication();
  ASSERT_TRUE(front && front->applicationId);
  std::string excluded = *front->applicationId;
  monitor->shouldIgnoreApplication = [excluded](const std::optional<std::string>& id) {
    return id && *id == excluded;
  };
  keyboard.type("ghbdtn");
  keyboard.space();
  ASSERT_TRUE(fieldBecomes("ghbdtn "));
  pumpFor(100ms);
  EXPECT_EQ(app->text("entry"), "ghbdtn ");
  EXPECT_EQ(corrections, 0);
}

TEST_P(LiveMonitor, CharacterOutsideTheBasicPlaneBeforeTheWord) {
  app->setText("entry", "\xF0\x9F\x98\x80 ");  // "😀 "
  focus();
  keyboard.type("ghbdtn");
  keyboard.space();
  ASSERT_TRUE(fieldBecomes("\xF0\x9F\x98\x80 привет "));
  // Two of them, further back: GTK and Qt now disagree by two positions.
  app->setText("entry",
               "a\xF0\x9F\x98\x80"
               "b\xF0\x9F\x90\x88 ");
  keyboard.lockGroup(0);
  pumpFor(30ms);
  keyboard.type("vbh");
  keyboard.space();
  ASSERT_TRUE(
      fieldBecomes("a\xF0\x9F\x98\x80"
                   "b\xF0\x9F\x90\x88 мир "));
}

TEST_P(LiveMonitor, StoppedApplicationGetsTheKeyBackQuicklyAndNothingIsEdited) {
  focus();
  keyboard.type("ghbdtn");
  ASSERT_TRUE(fieldBecomes("ghbdtn"));
  pumpFor(30ms);
  app->stop();
  double before = desktop->keys().lastReleased;
  keyboard.space();
  ASSERT_TRUE(pumpUntil([&] { return desktop->keys().lastReleased > before; }, 2000ms));
  double held = desktop->keys().lastReleased - desktop->keys().lastPressSeen;
  EXPECT_LT(held, 0.100) << "the Space was held " << held * 1000 << " ms";
  RecordProperty("held_ms", std::to_string(held * 1000));
  app->resume();
  ASSERT_TRUE(fieldBecomes("ghbdtn "));
  pumpFor(100ms);
  EXPECT_EQ(app->text("entry"), "ghbdtn ");
  EXPECT_EQ(corrections, 0);
}

TEST_P(LiveMonitor, HungApplicationGetsTheKeyBackWithinTheBound) {
  focus();
  keyboard.type("ghbdtn");
  ASSERT_TRUE(fieldBecomes("ghbdtn"));
  pumpFor(30ms);
  app->hang(1.0);
  pumpFor(50ms);  // the application is inside its hang now
  double before = desktop->keys().lastReleased;
  keyboard.space();
  ASSERT_TRUE(pumpUntil([&] { return desktop->keys().lastReleased > before; }, 2000ms));
  double held = desktop->keys().lastReleased - desktop->keys().lastPressSeen;
  EXPECT_LT(held, 0.100) << "the Space was held " << held * 1000 << " ms";
  RecordProperty("held_ms", std::to_string(held * 1000));
  // Once the hang is over the space arrives; the word was not touched.
  ASSERT_TRUE(fieldBecomes("ghbdtn "));
  EXPECT_EQ(corrections, 0);
}

TEST_P(LiveMonitor, AltSpaceOpensSearchWhenOnAndReachesTheFieldWhenOff) {
  focus();
  keyboard.type("ab");
  keyboard.altSpace();
  keyboard.type("c");
  ASSERT_TRUE(fieldBecomes("abc"));
  ASSERT_TRUE(pumpUntil([&] { return searches == 1; }));

  monitor->searchEnabled = [] { return false; };
  keyboard.altSpace();
  keyboard.type("d");
  // Qt types a space for Alt+Space; a GTK entry types nothing for it.
  ASSERT_TRUE(fieldBecomes(GetParam() == Toolkit::qt ? "abc d" : "abcd"));
  pumpFor(50ms);
  EXPECT_EQ(searches, 1);
}

// A window without accessibility in front (an X program such as xmessage): the field of
// the window behind it, which had focus last, must not be edited.
TEST_P(LiveMonitor, AWindowWithoutAccessibilityInFrontLeavesTheFieldBehindAlone) {
  app->setText("entry", "ghbdtn");
  focus();
  pid_t other = fork();
  if (other == 0) {
    execlp("xmessage", "xmessage", "-geometry", "300x100+0+0", "Kavrin",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // xmessage names no process on its window: it is found by its class.
  std::string shell =
      "for i in $(seq 100); do w=$(xdotool search --classname xmessage 2>/dev/null | tail -1); "
      "[ -n \"$w\" ] && xdotool windowfocus --sync $w && exit 0; sleep 0.05; done; exit 1";
  ASSERT_EQ(std::system(shell.c_str()), 0);
  pumpFor(50ms);
  keyboard.type("a");
  keyboard.space();
  pumpFor(200ms);
  EXPECT_EQ(app->text("entry"), "ghbdtn");
  EXPECT_EQ(corrections, 0);
  EXPECT_EQ(keyboard.group(), 0);
  kill(other, SIGTERM);
  waitpid(other, nullptr, 0);
}

// A space that no key press brought (an input method's, for example) is seen as the
// field's value change: the observed field corrects the word after the fact.
TEST_P(LiveMonitor, ASpaceSeenOnlyAsAValueChangeStillEndsTheWord) {
  focus();
  // The focus timer (every 0.18 s) must have started observing the field.
  ASSERT_TRUE(pumpUntil([&] { return static_cast<bool>(monitor->observedField()); }));
  keyboard.type("ghbdtn", 15ms);
  ASSERT_TRUE(fieldBecomes("ghbdtn"));
  pumpFor(60ms);
  app->insertAtCaret("entry", " ");
  ASSERT_TRUE(fieldBecomes("привет "));
  EXPECT_EQ(corrections, 1);
  EXPECT_EQ(keyboard.group(), 1);
}

// Ukrainian beside English: the layouts us,ua and the languages en,uk. The keys of
// "привіт" typed with the US layout become the word, and the Ukrainian layout is selected.
TEST_P(LiveMonitor, UkrainianWordIsCorrectedAndItsLayoutSelected) {
  ASSERT_EQ(std::system("setxkbmap -layout us,ua"), 0);
  ASSERT_TRUE(pumpUntil([&] {
    auto list = desktop->layouts().list();
    return list && list->size() == 2 && (*list)[1].language == "uk";
  }));
  monitor->enabledLanguages = [] {
    return LanguageSet{KeyboardLanguage::english, KeyboardLanguage::ukrainian};
  };
  // As the application does when the languages change: the dictionary loads before use.
  spell.prepare({"uk_UA"});
  spell.waitForPreload();
  keyboard.lockGroup(0);
  focus();
  keyboard.type("ghbdsn");
  keyboard.space();
  EXPECT_TRUE(fieldBecomes("привіт "));
  EXPECT_EQ(corrections, 1);
  EXPECT_EQ(keyboard.group(), 1) << "the Ukrainian layout is selected";
  // The same keys now type Ukrainian, and a Ukrainian word is left as it is.
  keyboard.type("cdsn");
  keyboard.space();
  EXPECT_TRUE(fieldBecomes("привіт світ "));
  pumpFor(50ms);
  EXPECT_EQ(corrections, 1);
  ASSERT_EQ(std::system("setxkbmap -layout us,ru"), 0);
}

INSTANTIATE_TEST_SUITE_P(Toolkits, LiveWords, ::testing::Values(Toolkit::gtk, Toolkit::qt),
                         [](const auto& info) { return std::string(toolkitName(info.param)); });
INSTANTIATE_TEST_SUITE_P(Toolkits, LiveMonitor, ::testing::Values(Toolkit::gtk, Toolkit::qt),
                         [](const auto& info) { return std::string(toolkitName(info.param)); });

}  // namespace
}  // namespace kavrin::desktop_test
