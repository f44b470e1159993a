// SPDX-License-Identifier: GPL-3.0-or-later
// The application's wiring on the simulated desktop: the status refresh, the monitor's
// callbacks and the owner's start and stop.
#include "kavrin/app/app_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>
#include <vector>

#include "kavrin/app/autostart.h"
#include "kavrin/app/sound_player.h"
#include "kavrin/sim/desktop.h"
#include "kavrin/sim/memory_preferences.h"

namespace kavrin {
namespace {

using Status = AppController::Status;
namespace keys = sim::keys;
namespace flags = sim::flags;

// Keeps the tests away from the real autostart entry: it reports itself off, and both requests
// change nothing.
class NoAutostart : public AutostartService {
 public:
  bool isEnabled() const override { return false; }
  std::optional<QString> registerItem() override { return std::nullopt; }
  std::optional<QString> unregisterItem() override { return std::nullopt; }
};

// Writes into the fixture's list through a reference, because the player itself is moved into the
// controller and the tests keep no pointer to it.
class CountingSounds : public SoundPlayer {
 public:
  explicit CountingSounds(std::vector<QString>& played) : played_(played) {}
  void play(const QString& name) override { played_.push_back(name); }

 private:
  std::vector<QString>& played_;
};

// Each test builds its controller as a local variable over this simulated desktop. The controller
// is handed the desktop's services, so it has to go first, and it does: locals end with the test
// body, the fixture's members after it. Queued work and the status timer run when a test calls
// advance().
class AppControllerTest : public ::testing::Test {
 protected:
  // Builds a controller from new parts without starting it, so a test can still change the
  // settings and check the state before start().
  std::unique_ptr<AppController> make(AppController::Options options = {}) {
    AppController::Parts parts;
    auto spell = std::make_unique<sim::SimSpellChecker>();
    spell->languages = {"en_US", "ru_RU"};
    // The pointer is taken before ownership moves into the parts; it is good only as long as that
    // controller lives.
    spellChecker = spell.get();
    parts.spell = std::move(spell);
    parts.preferences = std::make_unique<sim::MemoryPreferencesFactory>();
    parts.autostart = std::make_unique<NoAutostart>();
    parts.sounds = std::make_unique<CountingSounds>(played);
    AppController::Desktop services{desktop->accessibility(), desktop->layouts(),
                                    desktop->keyGrab(),       desktop->workspace(),
                                    desktop->mainQueue(),     desktop->logService()};
    return std::make_unique<AppController>(services, std::move(parts), std::move(options));
  }

  // A controller whose store lets the monitor run.
  std::unique_ptr<AppController> readyController() {
    // Only the stored switches are set here. The caller still has to call start(), which leaves
    // room to make the key grab fail or attach a spy first.
    auto controller = make();
    controller->settings().setOnboardingComplete(true);
    controller->settings().setEnabled(true);
    return controller;
  }

  // Adds a new text area on each call and focuses it, so a later step does not see an earlier
  // step's text. The keyboard layout is left as it is; tests that need the US one again set it
  // themselves.
  sim::Element& focusedField(std::u16string_view text) {
    sim::Element& field = editor.addTextArea(text);
    desktop->focus(field);
    return field;
  }

  // Must be declared before `editor`, whose initializer uses it.
  std::unique_ptr<sim::Desktop> desktop = sim::Desktop::standard();
  sim::App& editor = desktop->addApplication("com.example.editor", "Editor");
  std::vector<QString> played;
  sim::SimSpellChecker* spellChecker = nullptr;  // the last controller's
};

// The rows go through the reasons in order of rank: onboarding, the switch, accessibility,
// layouts, then the key grab. Some rows have two reasons at once to prove the rank: "switched off"
// also lacks accessibility, yet the status has to be disabled.
TEST_F(AppControllerTest, StatusFollowsTheFirstReasonNotToRun) {
  struct Case {
    const char* name;
    bool onboarded, enabled, trusted;
    // The rows also write this as false or true, which convert to 0 and 1; the "no accessibility"
    // row thus adds German as well.
    int extra;  // 1: German added, without a layout; 2: also French, and Russian taken off
    bool grabFails;
    Status status;
  } cases[] = {
      {"fresh installation", false, false, true, false, false, Status::onboardingIncomplete},
      {"onboarding before the switch", false, true, true, false, false,
       Status::onboardingIncomplete},
      {"switched off", true, false, false, false, false, Status::disabled},
      {"no accessibility", true, true, false, true, false, Status::noAccessibility},
      {"only English has a layout", true, true, true, 2, false, Status::noLayouts},
      {"German without a layout: English and Russian", true, true, true, 1, false, Status::running},
      {"keys held elsewhere", true, true, true, false, true, Status::cannotStart},
      {"everything allows it", true, true, true, false, false, Status::running},
  };
  for (const Case& c : cases) {
    // The desktop is shared by all rows, so both of its switches are set on each pass, or the
    // failed grab of one row would reach the next.
    desktop->setAccessibilityTrusted(c.trusted);
    desktop->setKeyGrabFails(c.grabFails);
    auto controller = make();
    AppSettings& settings = controller->settings();
    settings.setOnboardingComplete(c.onboarded);
    settings.setEnabled(c.enabled);
    // A value of 2 passes both tests, leaving English, German and French switched on. Only English
    // then has a layout, and correction needs two languages to run between.
    if (c.extra >= 1) settings.setLanguage(KeyboardLanguage::german, true);
    if (c.extra >= 2) {
      settings.setLanguage(KeyboardLanguage::french, true);
      settings.setLanguage(KeyboardLanguage::russian, false);
    }
    // Until start() the status is stopped, even in the rows whose settings allow the monitor to
    // run.
    EXPECT_EQ(controller->status(), Status::stopped) << c.name;
    controller->start();
    EXPECT_EQ(controller->status(), c.status) << c.name;
    EXPECT_EQ(settings.monitorRunning(), c.status == Status::running) << c.name;
    EXPECT_EQ(controller->monitor().isRunning(), c.status == Status::running) << c.name;
    if (c.status == Status::running) {
      // Correction runs between the languages whose layouts are there.
      EXPECT_EQ(controller->monitor().enabledLanguages(),
                (LanguageSet{KeyboardLanguage::english, KeyboardLanguage::russian}))
          << c.name;
    }
    // Only a monitor that may run but does not start is an issue.
    EXPECT_EQ(settings.monitorIssue().has_value(), c.status == Status::cannotStart) << c.name;
    if (c.status == Status::cannotStart) {
      EXPECT_EQ(*settings.monitorIssue(), AppController::monitorStartFailureText());
      EXPECT_FALSE(settings.monitorIssue()->contains(QStringLiteral("macOS")));
    }
  }
}

TEST_F(AppControllerTest, OnboardingCountsAsDoneForTheWindowlessMode) {
  AppController::Options options;
  // The option stands in for the stored flag without writing it: the monitor runs, and the store
  // still says that onboarding is not complete.
  options.onboardingCountsAsDone = true;
  auto controller = make(options);
  controller->settings().setEnabled(true);
  controller->start();
  EXPECT_EQ(controller->status(), Status::running);
  EXPECT_FALSE(controller->settings().onboardingComplete());
}

TEST_F(AppControllerTest, WithoutAnXDisplayOnlyTheMonitorIsOffAndTheStatusSaysWhy) {
  AppController::Options options;
  // The simulated desktop would let the monitor run, so the status below can come only from this
  // option.
  options.noX11Display = true;
  auto controller = make(options);
  AppSettings& settings = controller->settings();
  settings.setOnboardingComplete(true);
  // Switched off, it is paused like anywhere; switched on, the display is the reason.
  controller->start();
  EXPECT_EQ(controller->status(), Status::disabled);
  EXPECT_EQ(settings.monitorIssue(), std::nullopt);
  settings.setEnabled(true);
  // Refreshes at once instead of waiting for the queue or the timer.
  controller->syncStatus();
  EXPECT_EQ(controller->status(), Status::noX11Display);
  EXPECT_FALSE(controller->monitor().isRunning());
  EXPECT_FALSE(settings.monitorRunning());
  ASSERT_TRUE(settings.monitorIssue().has_value());
  EXPECT_EQ(*settings.monitorIssue(), AppController::noX11DisplayText());
  EXPECT_TRUE(settings.monitorIssue()->contains(QStringLiteral("IBus")));
  // Every refresh keeps it so, even with the accessibility switched off.
  desktop->setAccessibilityTrusted(false);
  // Two intervals give the timer time to refresh again. Lost accessibility has a status of its
  // own, so this also shows that the missing display ranks above it.
  desktop->advance(AppController::kStatusInterval * 2);
  EXPECT_EQ(controller->status(), Status::noX11Display);
  EXPECT_FALSE(controller->monitor().isRunning());
  settings.setEnabled(false);
  controller->syncStatus();
  EXPECT_EQ(controller->status(), Status::disabled);
  EXPECT_EQ(settings.monitorIssue(), std::nullopt);
}

TEST_F(AppControllerTest, EveryRefreshRetriesAndASuccessClearsTheIssue) {
  desktop->setKeyGrabFails(true);
  auto controller = readyController();
  // Attached before start(), so the change from stopped to cannotStart is the first one counted.
  QSignalSpy changes(controller.get(), &AppController::statusChanged);
  controller->start();
  EXPECT_EQ(controller->status(), Status::cannotStart);
  desktop->advance(AppController::kStatusInterval * 3);
  EXPECT_EQ(changes.count(), 1);  // the same status is not announced again

  desktop->setKeyGrabFails(false);
  // One tick is enough: the timer tries the grab again by itself, and the change to running is the
  // second announcement.
  desktop->advance(AppController::kStatusInterval);
  EXPECT_EQ(controller->status(), Status::running);
  EXPECT_EQ(controller->settings().monitorIssue(), std::nullopt);
  EXPECT_EQ(changes.count(), 2);
}

TEST_F(AppControllerTest, SwitchingCorrectionStartsAndStopsTheMonitorWithoutWaitingForTheTimer) {
  auto controller = make();
  controller->settings().setOnboardingComplete(true);
  controller->start();
  EXPECT_EQ(controller->status(), Status::disabled);

  // No syncStatus() here: the change of the setting has to bring about the refresh by itself.
  controller->settings().setEnabled(true);
  desktop->advance(0.01);  // the hop to the main queue, well before the next tick
  EXPECT_EQ(controller->status(), Status::running);
  EXPECT_TRUE(desktop->grabRunning());

  controller->settings().setEnabled(false);
  desktop->advance(0.01);
  EXPECT_EQ(controller->status(), Status::disabled);
  EXPECT_FALSE(desktop->grabRunning());
}

TEST_F(AppControllerTest, CallbacksReadTheStoreAndRecordCorrections) {
  auto controller = readyController();
  int searches = 0;
  controller->showSearch = [&searches] { ++searches; };
  AppSettings& settings = controller->settings();
  settings.setSoundEnabled(true);
  settings.setSoundName(QStringLiteral("Tink"));
  controller->start();
  ASSERT_EQ(controller->status(), Status::running);

  // These are the keys of "привет" pressed on a US layout: g is п, h is р, b is и, d is в, t is е,
  // n is т. The space ends the word and sets off the correction.
  sim::Element& field = focusedField(u"ghbdtn");
  desktop->typeKey(keys::space);
  EXPECT_EQ(field.textUtf8(), "привет ");
  // The sound is asked for during the key press itself, while the count has to wait for the main
  // queue.
  EXPECT_EQ(played, std::vector<QString>{QStringLiteral("Tink")});
  EXPECT_EQ(settings.totalCorrections(), 0);  // recorded from the main queue
  desktop->advance(0.01);
  EXPECT_EQ(settings.totalCorrections(), 1);
  EXPECT_EQ(settings.correctionsToday(), 1);

  // An excluded application is left alone.
  settings.addExcludedApp(QStringLiteral("com.example.editor"));
  // Back to the US layout, so that the word is left alone because of the exclusion and not because
  // of the layout.
  desktop->setCurrentLayout("xkb:us");
  sim::Element& other = focusedField(u"ghbdtn");
  desktop->typeKey(keys::space);
  EXPECT_EQ(other.textUtf8(), "ghbdtn ");
  settings.removeExcludedApp(QStringLiteral("com.example.editor"));

  // Alt+Space opens quick search while it is switched on.
  desktop->typeKey(keys::space, flags::alt);
  desktop->advance(0.01);
  EXPECT_EQ(searches, 1);
  // No refresh or restart follows: the running callback reads the setting when the key is pressed,
  // so the count stays at 1.
  settings.setSearchEnabled(false);
  desktop->typeKey(keys::space, flags::alt);
  desktop->advance(0.01);
  EXPECT_EQ(searches, 1);
}

TEST_F(AppControllerTest, TheUndoKeyFollowsItsSettingsAndLearnsIntoTheStore) {
  auto controller = readyController();
  AppSettings& settings = controller->settings();
  // The line break at the end is deliberate: the learned word has to be joined as "kavrin,
  // ghbdtn", with the break gone and a comma between.
  settings.setCustomText(KeyboardLanguage::english, QStringLiteral("kavrin\n"));
  controller->start();
  ASSERT_EQ(controller->status(), Status::running);

  sim::Element& field = focusedField(u"ghbdtn");
  desktop->typeKey(keys::space);
  ASSERT_EQ(field.textUtf8(), "привет ");
  // Pause takes the correction back but keeps the space typed after it, so "привет " becomes
  // "ghbdtn ".
  desktop->typeKey(keys::pause);
  EXPECT_EQ(field.textUtf8(), "ghbdtn ");
  desktop->advance(0.01);  // learned from the main queue
  EXPECT_EQ(settings.customText(KeyboardLanguage::english), QStringLiteral("kavrin, ghbdtn"));
  // The learned word has to be found in the parsed set too, not only in the text the user edits.
  EXPECT_TRUE(settings.customWords(KeyboardLanguage::english).contains(u"ghbdtn"));

  // Learning off: taken back, nothing added.
  settings.setLearnFromUndo(false);
  desktop->setCurrentLayout("xkb:us");
  // The comma is a letter here: on the Russian layout its key gives б, so "hf,jnf" is the single
  // word "работа" and must not be split.
  sim::Element& second = focusedField(u"hf,jnf");
  desktop->typeKey(keys::space);
  ASSERT_EQ(second.textUtf8(), "работа ");
  desktop->typeKey(keys::pause);
  desktop->advance(0.01);
  EXPECT_EQ(second.textUtf8(), "hf,jnf ");
  EXPECT_EQ(settings.customText(KeyboardLanguage::english), QStringLiteral("kavrin, ghbdtn"));

  // Switched off: the key reaches the field's application untouched.
  settings.setUndoShortcut(QString());
  desktop->setCurrentLayout("xkb:us");
  sim::Element& third = focusedField(u"ghbdtn");
  desktop->typeKey(keys::pause);
  desktop->advance(0.01);
  EXPECT_EQ(third.textUtf8(), "ghbdtn");
}

TEST_F(AppControllerTest, DictionariesArePreloadedAndPreparedOnceTheMonitorRuns) {
  auto controller = readyController();
  // A reference to the checker's own record, so it grows as the controller asks for more. The
  // first entry is there before start(), the second comes from starting the monitor.
  const auto& prepared = spellChecker->prepared;
  // Asserted rather than expected, because the next line indexes the list.
  ASSERT_EQ(prepared.size(), 1u);
  EXPECT_EQ(prepared[0], (std::vector<std::string>{"en_US", "ru_RU"}));
  controller->start();
  ASSERT_EQ(prepared.size(), 2u);
  EXPECT_EQ(prepared[1], (std::vector<std::string>{"en_US", "ru_RU"}));
}

TEST_F(AppControllerTest, StopReleasesEverythingAndWorkLeftQueuedIsHarmless) {
  auto controller = readyController();
  controller->start();
  ASSERT_TRUE(desktop->grabRunning());
  sim::Element& field = focusedField(u"ghbdtn");
  // The clock is not advanced after this key, so the record of the correction is still queued when
  // the controller stops.
  desktop->typeKey(keys::space);
  ASSERT_EQ(field.textUtf8(), "привет ");
  controller->settings().setEnabled(false);  // queues a refresh too

  controller->stop();
  EXPECT_EQ(controller->status(), Status::stopped);
  EXPECT_FALSE(desktop->grabRunning());
  EXPECT_FALSE(controller->settings().monitorRunning());
  // A second stop has to be harmless.
  controller->stop();

  // The correction's record and the refresh were still queued when the owner went.
  controller.reset();
  // Runs what was left in the queue after the controller's destruction, so that work must notice
  // its owner is gone. Two intervals would also let a timer that survived fire and take the keys
  // again.
  desktop->advance(AppController::kStatusInterval * 2);
  EXPECT_FALSE(desktop->grabRunning());
}

TEST_F(AppControllerTest, StartTwiceInstallsOneTimer) {
  auto controller = readyController();
  controller->start();
  // The count after the first start is the measure: a second start may not add to it, and stop()
  // has to bring it down by taking the timer away.
  const std::size_t scheduled = desktop->scheduledCount();
  controller->start();
  EXPECT_EQ(desktop->scheduledCount(), scheduled);
  controller->stop();
  EXPECT_LT(desktop->scheduledCount(), scheduled);
}

}  // namespace
}  // namespace kavrin
