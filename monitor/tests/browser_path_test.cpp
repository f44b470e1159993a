// SPDX-License-Identifier: GPL-3.0-or-later
// Browser editors: the Space is delivered first, the word is then selected and retyped
// with synthesized keys, each step checked against the field.

#include <gtest/gtest.h>

#include "support/monitor_fixture.h"

namespace kavrin::testing {
namespace {

namespace keys = sim::keys;

class BrowserPath : public MonitorFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(monitor->start()); }

  sim::Element& webField(std::u16string_view text, double echoDelay = 0) {
    sim::Element& field = browser.addWebField(text, std::nullopt, echoDelay);
    desktop->focus(field);
    return field;
  }
  std::vector<std::string> browserLines() const {
    std::vector<std::string> out;
    for (const auto& m : messages())
      if (m.starts_with("Browser") || m == "Verified word edit applied") out.push_back(m);
    return out;
  }

  sim::App& browser = desktop->addApplication("google-chrome", "Chrome");
};

TEST_F(BrowserPath, CorrectsAfterTheSpaceIsDelivered) {
  sim::Element& field = webField(u"ghbdtn");
  desktop->typeKey(keys::space);
  // The space went through untouched; nothing was changed yet.
  EXPECT_EQ(text(field), "ghbdtn ");
  desktop->advance(0.2);
  EXPECT_EQ(text(field), "привет ");
  EXPECT_EQ(field.selection(), (sim::TextRange{7, 0}));
  EXPECT_EQ(layout(), kRussian);
  EXPECT_EQ(browserLines(), std::vector<std::string>{"Verified word edit applied"});
  EXPECT_EQ(corrections, 1);
}

TEST_F(BrowserPath, TheReplacementIsTypedWholeAndUnmodified) {
  webField(u"ghbdtn");
  desktop->typeKey(keys::space);
  desktop->advance(0.2);
  ASSERT_EQ(desktop->postedEvents().size(), 2u);
  for (const auto& event : desktop->postedEvents()) {
    EXPECT_EQ(event.flags, 0u);
    EXPECT_EQ(event.keyCode, keys::unicodeText);
    EXPECT_EQ(event.text, u"привет ");
  }
  EXPECT_TRUE(desktop->postedEvents()[0].isKeyDown());
  // The posted separator is not taken for a new boundary.
  EXPECT_EQ(desktop->logCount("Keyboard boundary received"), 1u);
  EXPECT_EQ(corrections, 1);
}

TEST_F(BrowserPath, AKeyWithinSixMillisecondsCancels) {
  sim::Element& field = webField(u"ghbdtn");
  desktop->typeKey(keys::space);
  desktop->advance(0.003);
  desktop->typeKey(48);  // "b"
  desktop->advance(0.2);
  EXPECT_EQ(text(field), "ghbdtn b");
  EXPECT_TRUE(browserLines().empty());
  EXPECT_EQ(corrections, 0);
}

TEST_F(BrowserPath, OwnTypingDoesNotCancel) {
  // The program's own keys never reach the handler: the pending check stays.
  sim::Element& field = webField(u"ghbdtn");
  desktop->typeKey(keys::space);
  desktop->postEvent(browser.pid(), sim::Event{keys::unicodeText, 0, u""});
  desktop->pump();
  EXPECT_TRUE(monitor->hasPendingBrowserCorrection());
  desktop->advance(0.2);
  EXPECT_EQ(text(field), "привет ");
}

TEST_F(BrowserPath, SpaceShownAfterTwentyMillisecondsStillCorrects) {
  sim::Element& field = webField(u"ghbdtn", /*echoDelay=*/0.020);
  desktop->typeKey(keys::space);
  desktop->advance(0.2);
  EXPECT_EQ(text(field), "привет ");
  EXPECT_EQ(corrections, 1);
}

TEST_F(BrowserPath, GivesUpAfterSixChecks) {
  sim::Element& field = webField(u"ghbdtn", /*echoDelay=*/0.5);
  desktop->typeKey(keys::space);
  desktop->advance(0.035);  // checks at 6, 12, 18, 24, 30 and 36 ms
  EXPECT_TRUE(monitor->hasPendingBrowserCorrection());
  desktop->advance(0.005);
  EXPECT_FALSE(monitor->hasPendingBrowserCorrection());
  EXPECT_EQ(browserLines(),
            std::vector<std::string>{
                "Browser correction skipped: space not visible at the expected caret"});
  desktop->advance(1.0);
  EXPECT_EQ(text(field), "ghbdtn ");
  EXPECT_EQ(corrections, 0);
}

TEST_F(BrowserPath, LayoutSwitchWhileWaitingSkips) {
  sim::Element& field = webField(u"ghbdtn", /*echoDelay=*/0.010);
  desktop->typeKey(keys::space);
  desktop->advance(0.007);
  desktop->setCurrentLayout(kRussian);
  desktop->advance(0.2);
  EXPECT_EQ(text(field), "ghbdtn ");
  EXPECT_EQ(browserLines(),
            std::vector<std::string>{"Browser correction skipped: editor or input source changed"});
}

TEST_F(BrowserPath, SelectedRangeAtTheSpaceIsSkipped) {
  sim::Element& field = webField(u"ghbdtn");
  field.setSelection(0, 6);
  desktop->typeKey(keys::space);
  desktop->advance(0.2);
  EXPECT_EQ(browserLines(),
            std::vector<std::string>{"Browser correction skipped: no editable caret before space"});
  EXPECT_EQ(corrections, 0);
}

TEST_F(BrowserPath, ReturnTakesTheOrdinaryPath) {
  sim::Element& field = webField(u"ghbdtn");
  field.behaviour().multiline = true;
  desktop->typeKey(keys::returnKey);
  EXPECT_EQ(text(field), "привет\n");
  EXPECT_TRUE(desktop->postedEvents().empty());
}

TEST_F(BrowserPath, SelectionTheEditorDoesNotFollowIsUndone) {
  // The editor shows the program's selection only after 40 ms: the 24 ms wait gives up
  // and puts the caret back after the space.
  sim::Element& field = webField(u"ghbdtn");
  field.behaviour().selectionDelay = 0.040;
  desktop->typeKey(keys::space);
  desktop->advance(0.3);
  EXPECT_EQ(text(field), "ghbdtn ");
  EXPECT_EQ(field.selection(), (sim::TextRange{7, 0}));
  EXPECT_EQ(browserLines(),
            std::vector<std::string>{
                "Browser edit skipped: the editor did not confirm the word selection"});
  EXPECT_TRUE(desktop->postedEvents().empty());
  EXPECT_EQ(corrections, 0);
}

TEST_F(BrowserPath, IgnoredTypingIsRestoredAfterFiveConfirmations) {
  sim::Element& field = webField(u"ghbdtn");
  field.behaviour().ignoreSynthesizedText = true;
  desktop->typeKey(keys::space);
  // Confirmations at 12, 24, 36, 48 and 60 ms after typing.
  desktop->advance(0.006 + 0.055);
  EXPECT_TRUE(browserLines().empty());
  desktop->advance(0.3);
  EXPECT_EQ(text(field), "ghbdtn ");
  EXPECT_EQ(field.selection(), (sim::TextRange{7, 0}));
  EXPECT_EQ(browserLines(),
            std::vector<std::string>{"Browser edit was not confirmed by the editor"});
  EXPECT_EQ(layout(), kUS);
  EXPECT_EQ(corrections, 0);
}

TEST_F(BrowserPath, AUserSelectionIsNeverUndone) {
  // The user selects something else while the editor ignores the typing: after the last
  // confirmation the program leaves that selection alone.
  sim::Element& field = webField(u"ghbdtn");
  field.behaviour().ignoreSynthesizedText = true;
  desktop->typeKey(keys::space);
  desktop->advance(0.02);
  field.setSelection(1, 2);
  desktop->advance(0.3);
  EXPECT_EQ(field.selection(), (sim::TextRange{1, 2}));
  EXPECT_TRUE(desktop->logged("Browser edit was not confirmed by the editor"));
}

TEST_F(BrowserPath, WhereTextCannotBeTypedNothingIsEdited) {
  sim::Element& field = webField(u"ghbdtn");
  desktop->setTypingFails(true);
  desktop->typeKey(keys::space);
  desktop->advance(0.2);
  EXPECT_EQ(text(field), "ghbdtn ");
  EXPECT_EQ(browserLines(),
            std::vector<std::string>{
                "Browser edit skipped: word or keyboard access could not be verified"});
}

TEST_F(BrowserPath, StopCancelsTheScheduledCheck) {
  sim::Element& field = webField(u"ghbdtn");
  desktop->typeKey(keys::space);
  monitor->stop();
  desktop->advance(0.2);
  EXPECT_EQ(text(field), "ghbdtn ");
  EXPECT_EQ(corrections, 0);
}

TEST_F(BrowserPath, TypingDuringTheSelectionWaitUndoesWithoutALog) {
  // The editor shows the selection after 9 ms; meanwhile the user switched the layout, so
  // the program takes its selection back instead of typing.
  sim::Element& field = webField(u"ghbdtn");
  field.behaviour().selectionDelay = 0.009;
  // The first check runs at 6 ms and waits, blocking, until 15 ms for the selection.
  desktop->scheduleWorld(0.010, [this] { desktop->setCurrentLayout(kRussian); });
  desktop->typeKey(keys::space);
  desktop->advance(0.3);
  EXPECT_EQ(field.selection(), (sim::TextRange{7, 0}));
  EXPECT_EQ(text(field), "ghbdtn ");
  EXPECT_TRUE(desktop->postedEvents().empty());
  EXPECT_TRUE(browserLines().empty());
  EXPECT_EQ(corrections, 0);
}

TEST_F(BrowserPath, ContextChangeAfterTypingEndsTheConfirmationSilently) {
  sim::Element& field = webField(u"ghbdtn");
  field.behaviour().ignoreSynthesizedText = true;
  desktop->typeKey(keys::space);
  desktop->advance(0.015);  // typed; the first confirmation is due at 12 ms after posting
  ASSERT_EQ(desktop->postedEvents().size(), 2u);
  desktop->setCurrentLayout(kRussian);
  desktop->advance(0.3);
  EXPECT_TRUE(browserLines().empty());
  EXPECT_EQ(text(field), "ghbdtn ");
  EXPECT_EQ(corrections, 0);
}

TEST_F(BrowserPath, LaterKeysDoNotCancelTheConfirmation) {
  sim::Element& field = webField(u"ghbdtn");
  field.behaviour().echoDelay = 0.004;
  desktop->typeKey(keys::space);
  desktop->advance(0.015);
  ASSERT_EQ(desktop->postedEvents().size(), 2u);
  desktop->setCurrentLayout(kRussian);  // as the correction would have left it
  desktop->setCurrentLayout(kUS);
  desktop->typeKey(48);  // the user types on
  desktop->advance(0.3);
  EXPECT_EQ(corrections, 1);
  EXPECT_EQ(text(field).substr(0, std::string("привет ").size()), "привет ");
}

}  // namespace
}  // namespace kavrin::testing
