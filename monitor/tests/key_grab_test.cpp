// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and stopping the key grab, and the key handler's filters.

#include <gtest/gtest.h>

#include "support/monitor_fixture.h"

namespace kavrin::testing {
namespace {

namespace keys = sim::keys;
namespace flags = sim::flags;

using KeyGrab = MonitorFixture;

TEST_F(KeyGrab, StartIsIdempotent) {
  EXPECT_FALSE(monitor->isRunning());
  ASSERT_TRUE(monitor->start());
  // Counted after the first start, so that a second start which scheduled its timer again would
  // show up as a higher number.
  const std::size_t scheduled = desktop->scheduledCount();
  EXPECT_TRUE(monitor->start());
  EXPECT_TRUE(desktop->grabRunning());
  EXPECT_EQ(desktop->grabStarts(), 1);
  EXPECT_EQ(desktop->scheduledCount(), scheduled);
  monitor->stop();
  // A second stop must be harmless, just like the second start.
  monitor->stop();
  EXPECT_FALSE(desktop->grabRunning());
  EXPECT_FALSE(monitor->isRunning());
}

TEST_F(KeyGrab, AFailedGrabLeavesTheMonitorStopped) {
  desktop->setKeyGrabFails(true);
  EXPECT_FALSE(monitor->start());
  EXPECT_FALSE(monitor->isRunning());
  EXPECT_FALSE(desktop->grabRunning());
  // A start that fails may not leave a timer or queued work behind.
  EXPECT_EQ(desktop->scheduledCount(), 0u);
  desktop->setKeyGrabFails(false);
  // The failure is not remembered: once the grab can be had, the same monitor starts normally.
  EXPECT_TRUE(monitor->start());
}

TEST_F(KeyGrab, StartsAgainAfterAStop) {
  ASSERT_TRUE(monitor->start());
  monitor->stop();
  ASSERT_TRUE(monitor->start());
  sim::Element& field = focusedField(u"ghbdtn");
  // A correction, not just isRunning(), shows that the second grab really delivers keys to the
  // handler.
  desktop->typeKey(keys::space);
  EXPECT_EQ(text(field), "привет ");
  EXPECT_EQ(desktop->grabStarts(), 2);
}

TEST_F(KeyGrab, EveryBoundaryKeyCorrects) {
  for (std::uint16_t key : {keys::space, keys::returnKey, keys::keypadEnter}) {
    // Puts every round on the same layout, whatever the correction of the previous round left
    // selected.
    desktop->setCurrentLayout(kUS);
    sim::Element& field = focusedField(u"ghbdtn");
    // Only the first round really starts the monitor; later rounds rely on a repeated start
    // returning true.
    ASSERT_TRUE(monitor->start());
    desktop->typeKey(key);
    // Only the word is compared, as the three keys need not leave the same text after it. The
    // length is in bytes: six Cyrillic letters take 12 in UTF-8.
    EXPECT_EQ(text(field).substr(0, std::string("привет").size()), "привет") << key;
  }
  // The counter is not reset between rounds, so three means one correction for each key.
  EXPECT_EQ(corrections, 3);
}

TEST_F(KeyGrab, AnUndoKeyHeldByAnotherProgramIsOnlySeen) {
  // The correction stays: the Pause the grab does not hold is some other key to it.
  sim::Element& field = focusedField(u"ghbdtn");
  desktop->setUndoKeyTaken(true);
  ASSERT_TRUE(monitor->start());
  desktop->typeKey(keys::space);
  ASSERT_EQ(text(field), "привет ");
  desktop->typeKey(keys::pause);
  EXPECT_EQ(text(field), "привет ");
  // Covers both keys: the space that triggered the correction was passed on to the application
  // too.
  EXPECT_TRUE(desktop->swallowedEvents().empty());
}

TEST_F(KeyGrab, FirstBoundaryIsReportedOncePerStart) {
  focusedField(u"abc");
  ASSERT_TRUE(monitor->start());
  desktop->typeKey(keys::space);
  desktop->typeKey(keys::space);
  // Two spaces in one run give one line. The log is kept across stop and start, so the next run
  // brings the count to two instead of starting over.
  EXPECT_EQ(desktop->logCount("Keyboard boundary received"), 1u);
  monitor->stop();
  ASSERT_TRUE(monitor->start());
  desktop->typeKey(keys::space);
  EXPECT_EQ(desktop->logCount("Keyboard boundary received"), 2u);
}

TEST_F(KeyGrab, LettersAreNotBoundaries) {
  focusedField();
  ASSERT_TRUE(monitor->start());
  ASSERT_TRUE(desktop->typeText(std::string_view("ghbdtn")));
  // Stricter than looking for the boundary line: neither the start nor the six letters may log
  // anything at all.
  EXPECT_TRUE(messages().empty());
}

// One row of the table. A row that is swallowed must also open the search once; a row that is not
// must do neither.
struct AltSpaceCase {
  const char* name;
  std::uint64_t flags;
  bool searchOn;
  // Extra setup that runs after the monitor has started; null where the row needs none.
  std::function<void(MonitorFixture&)> arrange;
  bool swallowed;
};

class AltSpace : public MonitorFixture, public ::testing::WithParamInterface<AltSpaceCase> {};

TEST_P(AltSpace, OpensSearchOrPasses) {
  const auto& c = GetParam();
  sim::Element& field = focusedField(u"ghbdtn");
  ASSERT_TRUE(monitor->start());
  // Changed only after the start, so a monitor that read these settings once at start would fail
  // the rows that switch something off.
  searchOn = c.searchOn;
  if (c.arrange) c.arrange(*this);
  desktop->typeKey(keys::space, c.flags);
  EXPECT_EQ(searches, 0);  // asynchronously, never inside the key handler
  // Lets the queued call run; before this step the count had to be zero even in rows that open the
  // search.
  desktop->advance(0.01);
  EXPECT_EQ(searches, c.swallowed ? 1 : 0);
  EXPECT_EQ(desktop->swallowedEvents().size(), c.swallowed ? 1u : 0u);
  // Only the six letters are compared, because an Alt+Space that passes may still add something
  // after them.
  EXPECT_EQ(field.text().substr(0, 6), u"ghbdtn");  // never a correction
  EXPECT_EQ(corrections, 0);
}

// Caps Lock does not spoil the shortcut, while Shift makes it another one. The last argument turns
// each row's name into a test name, so names must be unique and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Table, AltSpace,
    ::testing::Values(
        AltSpaceCase{"Search", flags::alt, true, nullptr, true},
        AltSpaceCase{"SearchWithCapsLock", flags::alt | flags::capsLock, true, nullptr, true},
        AltSpaceCase{"SearchDisabled", flags::alt, false, nullptr, false},
        AltSpaceCase{"ShiftAlt", flags::alt | flags::shift, true, nullptr, false},
        AltSpaceCase{"HeldByAnotherProgram", flags::alt, true,
                     [](MonitorFixture& t) { t.desktop->setSearchShortcutTaken(true); }, false},
        AltSpaceCase{"CorrectionOff", flags::alt, true,
                     [](MonitorFixture& t) { t.enabled = false; }, false},
        AltSpaceCase{"Excluded", flags::alt, true,
                     [](MonitorFixture& t) { t.excluded.insert("com.example.editor"); }, false},
        AltSpaceCase{
            "OwnApplication", flags::alt, true,
            [](MonitorFixture& t) { t.desktop->setOwnApplicationId("com.example.editor"); }, false},
        AltSpaceCase{"SecureInput", flags::alt, true,
                     [](MonitorFixture& t) { t.desktop->setSecureInput(true); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyGrab, DefaultCallbacks) {
  // A second monitor on the same desktop with no callback assigned, so the values below are the
  // defaults. It is never started.
  EventMonitor fresh(platform());
  EXPECT_TRUE(fresh.isEnabled());
  EXPECT_TRUE(fresh.searchEnabled());
  EXPECT_EQ(fresh.enabledLanguages(),
            (LanguageSet{KeyboardLanguage::english, KeyboardLanguage::russian}));
  EXPECT_TRUE(fresh.customWords().empty());
  EXPECT_FALSE(fresh.shouldIgnoreApplication(std::string("com.example.editor")));
  EXPECT_FALSE(fresh.isRunning());
  // These three pass simply by returning: an unassigned callback must still be callable.
  fresh.playSound();
  fresh.didCorrect();
  fresh.showSearch();
}

TEST_F(KeyGrab, LogLinesCarryTheSubsystemAndCategory) {
  focusedField(u"ghbdtn");
  ASSERT_TRUE(monitor->start());
  desktop->typeKey(keys::space);
  // Without this check an empty log would let the loop below pass without testing a line.
  ASSERT_FALSE(desktop->logLines().empty());
  for (const auto& line : desktop->logLines()) {
    EXPECT_EQ(line.subsystem, "app.kavrin.monitor");
    EXPECT_EQ(line.category, "EventMonitor");
  }
}

TEST_F(KeyGrab, ARunningMonitorThatIsDestroyedLeavesNothingBehind) {
  sim::Element& field = focusedField(u"ghbdtn");
  ASSERT_TRUE(monitor->start());
  // Long enough for the focus timer to run and set up the text watch that the next check needs.
  desktop->advance(0.2);  // observing the field
  ASSERT_EQ(desktop->textWatches(), 1u);
  // No stop() comes first, so the destructor alone has to release the grab, the watch and the
  // timers. The fixture's own reset later finds an empty pointer and does nothing.
  monitor.reset();
  EXPECT_FALSE(desktop->grabRunning());
  EXPECT_EQ(desktop->textWatches(), 0u);
  desktop->typeKey(keys::space);
  desktop->advance(1.0);  // nothing calls back into the destroyed monitor
  // The space still reaches the field, but nobody is left to correct the word.
  EXPECT_EQ(text(field), "ghbdtn ");
}

}  // namespace
}  // namespace kavrin::testing
