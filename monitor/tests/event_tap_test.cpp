// Starting and stopping, the tap's recovery, and the key handler's filters.

#include <gtest/gtest.h>

#include "support/monitor_fixture.h"

namespace kavrin::testing {
namespace {

namespace keys = sim::keys;
namespace flags = sim::flags;

using EventTap = MonitorFixture;

// The second start() has to report success without building anything: still one live tap, and the
// same scheduled count as after the first. A repeated stop() is equally harmless.
TEST_F(EventTap, StartIsIdempotent) {
  EXPECT_FALSE(monitor->isRunning());
  ASSERT_TRUE(monitor->start());
  const std::size_t scheduled = desktop->scheduledCount();
  EXPECT_TRUE(monitor->start());
  EXPECT_EQ(desktop->liveTaps(), 1u);
  EXPECT_EQ(desktop->scheduledCount(), scheduled);
  monitor->stop();
  monitor->stop();
  EXPECT_EQ(desktop->liveTaps(), 0u);
  EXPECT_FALSE(monitor->isRunning());
}

// The two failures hit different stages. When the run loop source cannot be made, a tap may
// already exist, so the live tap count shows that a failed start() leaves none behind. The last
// start() shows that earlier failures do not block a retry.
TEST_F(EventTap, FailuresLeaveTheMonitorStopped) {
  desktop->setTapCreationFails(true);
  EXPECT_FALSE(monitor->start());
  EXPECT_FALSE(monitor->isRunning());
  desktop->setTapCreationFails(false);
  desktop->setRunLoopSourceCreationFails(true);
  EXPECT_FALSE(monitor->start());
  EXPECT_FALSE(monitor->isRunning());
  EXPECT_EQ(desktop->liveTaps(), 0u);
  desktop->setRunLoopSourceCreationFails(false);
  EXPECT_TRUE(monitor->start());
}

TEST_F(EventTap, TapDisabledBySystemIsReEnabled) {
  sim::Element& field = focusedField(u"ghbdtn");
  ASSERT_TRUE(monitor->start());
  desktop->disableTapByTimeout();
  desktop->typeKey(keys::space);
  EXPECT_EQ(text(field), "привет ");

  // The first correction moved the layout to Russian, so US is put back before the same keys are
  // tried in a second field.
  desktop->setCurrentInputSource(kUS);
  desktop->disableTapByUserInput();
  sim::Element& other = focusedField(u"ghbdtn");
  desktop->typeKey(keys::space);
  EXPECT_EQ(text(other), "привет ");
  EXPECT_EQ(corrections, 2);
}

TEST_F(EventTap, StartReEnablesADisabledTapAndReplacesADeadOne) {
  ASSERT_TRUE(monitor->start());
  // Disabled without a notice reaching the handler: the owner's next start takes it back.
  desktop->setTapTimeout(0.0);
  // Tap numbers 1 to 4 are probed, and isTapValid() picks out those that exist. The tap is
  // switched off here but stays valid.
  for (int tap = 1; tap <= 4; ++tap)
    if (desktop->isTapValid(tap)) desktop->enableTap(tap, false);
  EXPECT_TRUE(monitor->start());
  sim::Element& field = focusedField(u"ghbdtn");
  desktop->setTapTimeout(10.0);
  desktop->typeKey(keys::space);
  EXPECT_EQ(text(field), "привет ");

  // Invalidating goes further than disabling: no live tap remains although stop() was never
  // called. start() must therefore look at the tap itself and not just at its own running state,
  // and end with exactly one.
  for (int tap = 1; tap <= 4; ++tap)
    if (desktop->isTapValid(tap)) desktop->invalidateTap(tap);
  EXPECT_EQ(desktop->liveTaps(), 0u);
  EXPECT_TRUE(monitor->start());
  EXPECT_EQ(desktop->liveTaps(), 1u);
}

// The log is not cleared between the runs, so the counts add up: two Spaces in the first run give
// 1, and one Space after the restart brings it to 2.
TEST_F(EventTap, FirstBoundaryIsReportedOncePerStart) {
  focusedField(u"abc");
  ASSERT_TRUE(monitor->start());
  desktop->typeKey(keys::space);
  desktop->typeKey(keys::space);
  EXPECT_EQ(desktop->logCount("Keyboard boundary received"), 1u);
  monitor->stop();
  ASSERT_TRUE(monitor->start());
  desktop->typeKey(keys::space);
  EXPECT_EQ(desktop->logCount("Keyboard boundary received"), 2u);
}

TEST_F(EventTap, LettersAreNotBoundaries) {
  focusedField();
  ASSERT_TRUE(monitor->start());
  ASSERT_TRUE(desktop->typeText(std::string_view("ghbdtn")));
  EXPECT_TRUE(messages().empty());
}

// One Space press with modifiers. `arrange` may be null; `swallowed` stands for two results that
// go together, the event being withheld from the application and one search being opened.
struct OptionSpaceCase {
  const char* name;
  std::uint64_t flags;
  bool searchOn;
  std::function<void(MonitorFixture&)> arrange;
  bool swallowed;
};

class OptionSpace : public MonitorFixture, public ::testing::WithParamInterface<OptionSpaceCase> {};

TEST_P(OptionSpace, OpensSearchOrPasses) {
  const auto& c = GetParam();
  sim::Element& field = focusedField(u"ghbdtn");
  ASSERT_TRUE(monitor->start());
  // Search and the case's own change are set after start(), so each case also shows that a running
  // monitor takes up new settings without a restart.
  searchOn = c.searchOn;
  if (c.arrange) c.arrange(*this);
  desktop->typeKey(keys::space, c.flags);
  EXPECT_EQ(searches, 0);  // asynchronously, never inside the tap callback
  desktop->advance(0.01);
  EXPECT_EQ(searches, c.swallowed ? 1 : 0);
  EXPECT_EQ(desktop->swallowedEvents().size(), c.swallowed ? 1u : 0u);
  // Just the first six characters are compared, because a Space that is passed on may still add
  // something after the word.
  EXPECT_EQ(field.text().substr(0, 6), u"ghbdtn");  // never a correction
  EXPECT_EQ(corrections, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptionSpace,
    ::testing::Values(
        OptionSpaceCase{"Search", flags::option, true, nullptr, true},
        OptionSpaceCase{"SearchWithCapsLock", flags::option | flags::capsLock, true, nullptr, true},
        OptionSpaceCase{"SearchDisabled", flags::option, false, nullptr, false},
        OptionSpaceCase{"ShiftOption", flags::option | flags::shift, true, nullptr, false},
        OptionSpaceCase{"CorrectionOff", flags::option, true,
                        [](MonitorFixture& t) { t.enabled = false; }, false},
        OptionSpaceCase{"Excluded", flags::option, true,
                        [](MonitorFixture& t) { t.excluded.insert("com.example.editor"); }, false},
        OptionSpaceCase{
            "OwnApplication", flags::option, true,
            [](MonitorFixture& t) { t.desktop->setOwnBundleIdentifier("com.example.editor"); },
            false},
        OptionSpaceCase{"SecureInput", flags::option, true,
                        [](MonitorFixture& t) { t.desktop->setSecureInput(true); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventTap, CallbackWithoutMonitorPassesTheEvent) {
  // The null last argument means there is no monitor to ask, so the callback must hand back the
  // very pointer it was given.
  platform::Event event(platform::EventType::keyDown, keys::space);
  EXPECT_EQ(EventMonitor::monitorCallback(platform::EventType::keyDown, &event, nullptr), &event);
}

TEST_F(EventTap, DefaultCallbacks) {
  EventMonitor fresh(platform());
  EXPECT_TRUE(fresh.isEnabled());
  EXPECT_TRUE(fresh.searchEnabled());
  EXPECT_EQ(fresh.enabledLanguages(),
            (LanguageSet{KeyboardLanguage::english, KeyboardLanguage::russian}));
  EXPECT_TRUE(fresh.customWords().empty());
  EXPECT_FALSE(fresh.shouldIgnoreApplication(std::string("com.example.editor")));
  EXPECT_FALSE(fresh.isRunning());
  // No expectation follows these three calls: they pass by returning, which shows that a monitor
  // with nothing assigned to it can still make them.
  fresh.playSound();
  fresh.didCorrect();
  fresh.showSearch();
}

TEST_F(EventTap, LogLinesCarryTheSubsystemAndCategory) {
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

TEST_F(EventTap, ARunningMonitorThatIsDestroyedLeavesNothingBehind) {
  sim::Element& field = focusedField(u"ghbdtn");
  ASSERT_TRUE(monitor->start());
  desktop->advance(0.2);  // observing the field
  // The registration has to exist first, or the zero after destruction would prove nothing.
  ASSERT_EQ(desktop->notificationRegistrations(), 1u);
  // Destroyed without stop(), so the destructor alone must remove the tap and the notification
  // registration. The Space typed afterwards reaches the field and the word stays as it was.
  monitor.reset();
  EXPECT_EQ(desktop->liveTaps(), 0u);
  EXPECT_EQ(desktop->notificationRegistrations(), 0u);
  desktop->typeKey(keys::space);
  desktop->advance(1.0);  // nothing calls back into the destroyed monitor
  EXPECT_EQ(text(field), "ghbdtn ");
}

}  // namespace
}  // namespace kavrin::testing
