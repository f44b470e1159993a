// SPDX-License-Identifier: GPL-3.0-or-later
// The second trigger: a separator that reaches the observed field without a boundary key
// the tap saw (an input method, dictation, a remapped key).

#include <gtest/gtest.h>

#include "support/monitor_fixture.h"

namespace kavrin::testing {
namespace {

class FieldObservation : public MonitorFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(monitor->start()); }

  // The application changes the field by itself and says so.
  void change(sim::Element& field, std::u16string_view text) {
    field.setText(text);
    desktop->notifyTextChanged(field);
  }
  void tick() { desktop->advance(0.19); }  // one run of the focus timer
};

TEST_F(FieldObservation, OneInsertedSeparatorCorrects) {
  struct Case {
    const char* name;
    std::u16string inserted;
    const char* after;
    int corrections;
  };
  const std::vector<Case> cases = {
      {"space", u" ", "привет ", 1},
      {"noBreakSpace", u"\u00A0", "привет\u00A0", 1},
      {"lineFeed", u"\n", "привет\n", 1},
      {"letter", u"x", "ghbdtnx", 0},
  };
  for (const auto& c : cases) {
    corrections = 0;
    desktop->setCurrentLayout(kUS);
    sim::Element& field = focusedField(u"ghbdtn");
    tick();
    ASSERT_TRUE(monitor->observedField() == desktop->handle(field)) << c.name;
    EXPECT_EQ(monitor->previousCaret(), 6) << c.name;
    change(field, u"ghbdtn" + c.inserted);
    desktop->advance(0.05);
    EXPECT_EQ(text(field), c.after) << c.name;
    EXPECT_EQ(corrections, c.corrections) << c.name;
  }
}

TEST_F(FieldObservation, APasteIsLeftAlone) {
  sim::Element& field = focusedField(u"ghbdtn");
  tick();
  change(field, u"ghbdtn a ");  // three characters at once
  desktop->advance(0.05);
  EXPECT_EQ(text(field), "ghbdtn a ");
  EXPECT_EQ(monitor->previousCaret(), 9);
  EXPECT_EQ(corrections, 0);
}

TEST_F(FieldObservation, ABurstOfChangesLeadsToOneCheck) {
  sim::Element& field = focusedField(u"ghbdt");
  tick();
  field.setText(u"ghbdtn");
  desktop->notifyTextChanged(field);
  desktop->advance(0.005);
  change(field, u"ghbdtn ");
  desktop->advance(0.005);
  EXPECT_TRUE(monitor->hasPendingFieldCheck());
  desktop->advance(0.05);
  // One check, 12 ms after the last change, saw the caret move by two: no correction.
  EXPECT_FALSE(monitor->hasPendingFieldCheck());
  EXPECT_EQ(text(field), "ghbdtn ");
  EXPECT_EQ(monitor->previousCaret(), 7);
}

TEST_F(FieldObservation, FocusMovesTheWatch) {
  sim::Element& first = focusedField(u"abc");
  tick();
  sim::Element& second = focusedField(u"hello world");
  second.setSelection(5);
  tick();
  EXPECT_TRUE(monitor->observedField() == desktop->handle(second));
  EXPECT_EQ(monitor->previousCaret(), 5);
  EXPECT_EQ(desktop->textWatches(), 1u);
  change(first, u"ghbdtn ");  // the old field is no longer heard
  desktop->advance(0.05);
  EXPECT_EQ(text(first), "ghbdtn ");
}

TEST_F(FieldObservation, NothingIsObservedWhereCorrectionMayNotHappen) {
  struct Case {
    const char* name;
    std::function<void(FieldObservation&)> arrange;
  };
  const std::vector<Case> cases = {
      {"secureInput", [](FieldObservation& t) { t.desktop->setSecureInput(true); }},
      {"excluded", [](FieldObservation& t) { t.excluded.insert("com.example.editor"); }},
      {"ownApplication",
       [](FieldObservation& t) { t.desktop->setOwnApplicationId("com.example.editor"); }},
      {"noFrontmost", [](FieldObservation& t) { t.desktop->setFrontmost(nullptr); }},
      {"browser",
       [](FieldObservation& t) {
         sim::App& chrome = t.desktop->addApplication("google-chrome", "Chrome");
         t.desktop->focus(chrome.addWebField(u"ghbdtn"));
       }},
  };
  for (const auto& c : cases) {
    focusedField(u"ghbdtn");
    tick();
    ASSERT_TRUE(monitor->observedField()) << c.name;
    c.arrange(*this);
    tick();
    EXPECT_FALSE(monitor->observedField()) << c.name;
    EXPECT_EQ(desktop->textWatches(), 0u) << c.name;
    desktop->setSecureInput(false);
    excluded.clear();
    desktop->setOwnApplicationId(std::nullopt);
  }
}

TEST_F(FieldObservation, SwitchedOffCorrectionKeepsObservingButDoesNotCorrect) {
  sim::Element& field = focusedField(u"ghbdtn");
  enabled = false;
  tick();
  EXPECT_TRUE(monitor->observedField());
  change(field, u"ghbdtn ");
  desktop->advance(0.05);
  EXPECT_EQ(text(field), "ghbdtn ");
  EXPECT_EQ(corrections, 0);
  // The check stopped before reading the caret: the last reading stands.
  EXPECT_EQ(monitor->previousCaret(), 6);
}

TEST_F(FieldObservation, TheTimerLeavesTheCaretToAPendingCheck) {
  sim::Element& field = focusedField(u"ghbdtn");
  tick();
  field.setText(u"ghbdtn ");
  monitor->fieldDidChange(desktop->handle(field));
  monitor->refreshObservedField();  // a timer tick between the change and its check
  EXPECT_EQ(monitor->previousCaret(), 6);
  desktop->advance(0.05);
  EXPECT_EQ(text(field), "привет ");
}

TEST_F(FieldObservation, TheFocusTimerRestsWhileNothingHappensWhereFocusChangesAreReported) {
  monitor->stop();
  desktop->setReportsFocusChanges(true);
  ASSERT_TRUE(monitor->start());
  desktop->setCurrentLayout(kUS);
  sim::Element& field = focusedField(u"ghbdtn");
  tick();
  ASSERT_TRUE(monitor->observedField() == desktop->handle(field));
  desktop->advance(2.5);
  EXPECT_FALSE(monitor->focusTimerRunning());
  // Observation goes on while the timer rests: a separator typed in still corrects.
  change(field, u"ghbdtn ");
  desktop->advance(0.05);
  EXPECT_EQ(text(field), "привет ");
  EXPECT_TRUE(monitor->focusTimerRunning());
  // A new focus is followed at once, without waiting for a tick.
  desktop->advance(2.5);
  ASSERT_FALSE(monitor->focusTimerRunning());
  sim::Element& other = focusedField(u"abc");
  desktop->advance(0.01);
  EXPECT_TRUE(monitor->observedField() == desktop->handle(other));
  EXPECT_EQ(monitor->previousCaret(), 3);
  // So is a key.
  desktop->advance(2.5);
  ASSERT_FALSE(monitor->focusTimerRunning());
  desktop->typeKey(sim::keys::tab);
  EXPECT_TRUE(monitor->focusTimerRunning());
  // Stopped, the monitor takes no more focus changes.
  monitor->stop();
  focusedField(u"xyz");
  EXPECT_FALSE(monitor->focusTimerRunning());
}

TEST_F(FieldObservation, WhereFocusCanOnlyBePolledTheTimerNeverRests) {
  focusedField(u"abc");
  desktop->advance(5);
  EXPECT_TRUE(monitor->focusTimerRunning());
}

TEST_F(FieldObservation, StopEndsObservation) {
  focusedField(u"ghbdtn");
  tick();
  monitor->stop();
  EXPECT_FALSE(monitor->observedField());
  EXPECT_FALSE(monitor->previousCaret().has_value());
  EXPECT_EQ(desktop->textWatches(), 0u);
}

TEST_F(FieldObservation, AFieldThatCannotBeWatchedIsNotObserved) {
  desktop->setTextWatchFails(true);
  focusedField(u"ghbdtn");
  tick();
  EXPECT_FALSE(monitor->observedField());
}

}  // namespace
}  // namespace kavrin::testing
