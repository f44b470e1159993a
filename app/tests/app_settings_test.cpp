// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/app_settings.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimeZone>
#include <memory>

#include "kavrin/app/autostart.h"
#include "kavrin/shared_prefs/shared_input_preferences.h"
#include "kavrin/sim/desktop.h"
#include "kavrin/sim/memory_preferences.h"

using kavrin::AppSettings;
using kavrin::KeyboardLanguage;
using kavrin::LanguageSet;
using kavrin::platform::PreferenceDate;
using kavrin::platform::PreferenceValue;

namespace {

constexpr KeyboardLanguage en = KeyboardLanguage::english;
constexpr KeyboardLanguage ru = KeyboardLanguage::russian;
constexpr KeyboardLanguage de = KeyboardLanguage::german;
constexpr KeyboardLanguage es = KeyboardLanguage::spanish;
constexpr KeyboardLanguage fr = KeyboardLanguage::french;

// Launch at login in memory, with a switch to make the next change fail.
class FakeAutostart : public kavrin::AutostartService {
 public:
  bool isEnabled() const override { return enabled; }
  // Follows the contract of the service: nothing returned means success, a text is the reason for
  // the failure. On failure the state stays as it was.
  std::optional<QString> registerItem() override {
    if (failure) return failure;
    enabled = true;
    return std::nullopt;
  }
  std::optional<QString> unregisterItem() override {
    if (failure) return failure;
    enabled = false;
    return std::nullopt;
  }
  bool enabled = false;
  // Stays in force until a test resets it, so registering and unregistering both keep failing in
  // the meantime.
  std::optional<QString> failure;
};

// Keeps the exact instant in milliseconds, without rounding to a day. Tests that want a day pass
// the midnight from startOf().
PreferenceDate dateOf(const QDateTime& moment) {
  return PreferenceDate(std::chrono::milliseconds(moment.toMSecsSinceEpoch()));
}

// Preferences live in memory for the whole test, so destroying one store and making another stands
// for a restart. Time and the autostart result are set by the test, which makes day changes and
// failures repeatable.
class AppSettingsTest : public ::testing::Test {
 protected:
  // Members are initialised in the order of their declaration, so the zone is ready when the clock
  // is built from it. Moving the clock above the zone would read an unfinished object.
  AppSettingsTest()
      : desktop(kavrin::sim::Desktop::standard()),
        zone("Europe/Berlin"),
        clock(QDateTime(QDate(2026, 3, 10), QTime(14, 30), zone)) {}

  // The lambda reads the member at every call, so a test that assigns a new clock moves time for
  // stores that already exist.
  std::unique_ptr<AppSettings> make() {
    return std::make_unique<AppSettings>(AppSettings::Services{
        prefs, desktop->accessibility(), desktop->layouts(), login, [this] { return clock; }});
  }
  kavrin::sim::MemoryPreferencesDomain& defaults() { return *prefs.domain("app.kavrin"); }
  kavrin::sim::MemoryPreferencesDomain& shared() { return *prefs.domain("app.kavrin.shared"); }
  // Midnight in Berlin, not in UTC: for 10 March 2026 this is 23:00 UTC on 9 March.
  QDateTime startOf(QDate day) const { return day.startOfDay(zone); }
  // The marker "<absent>" tells a key that was never written from one that holds an empty list.
  std::vector<std::string> sharedWords(KeyboardLanguage language) {
    return shared()
        .textArray(kavrin::SharedInputPreferences::customWordsKey(language))
        .value_or(std::vector<std::string>{"<absent>"});
  }

  kavrin::sim::MemoryPreferencesFactory prefs;
  std::unique_ptr<kavrin::sim::Desktop> desktop;
  FakeAutostart login;
  QTimeZone zone;
  QDateTime clock;
};

TEST_F(AppSettingsTest, FreshInstallationStartsWithTheDefaultsAndRecordsItsFirstDay) {
  auto settings = make();
  EXPECT_EQ(settings->selectedLanguages(), (LanguageSet{en, ru}));
  EXPECT_FALSE(settings->enabled());
  EXPECT_FALSE(settings->soundEnabled());
  EXPECT_TRUE(settings->searchEnabled());
  EXPECT_EQ(settings->soundName(), QStringLiteral("Pop"));
  EXPECT_EQ(settings->undoShortcut(), QStringLiteral("Pause"));
  EXPECT_TRUE(settings->undoKeyEnabled());
  EXPECT_TRUE(settings->learnFromUndo());
  EXPECT_TRUE(settings->excludedAppIDs().isEmpty());
  EXPECT_FALSE(settings->onboardingComplete());
  EXPECT_EQ(settings->correctionsToday(), 0);
  EXPECT_EQ(settings->totalCorrections(), 0);
  // The day of the first launch counts itself, so the number starts at 1 and not at 0.
  EXPECT_EQ(settings->daysActive(), 1);
  EXPECT_EQ(settings->activeInputLanguage(), ru);  // nothing in the shared suite yet
  EXPECT_TRUE(settings->accessibilityGranted());
  EXPECT_TRUE(settings->layoutsReady());
  EXPECT_FALSE(settings->monitorRunning());
  EXPECT_FALSE(settings->launchAtLogin());

  // Marks the migration as done. Stores made later see it and leave "enabled" alone.
  EXPECT_EQ(defaults().boolean("nativeLayoutFlowV1"), true);
  EXPECT_EQ(defaults().boolean("enabled"), false);
  EXPECT_EQ(defaults().date("firstLaunchDay"), dateOf(startOf(clock.date())));
  // This day is stored as seconds since the epoch in a floating point number, unlike
  // "firstLaunchDay", which is a date value. Midnight of 10 March 2026 in Berlin gives 1773097200.
  EXPECT_EQ(defaults().floatingPoint("correctionDay"),
            startOf(clock.date()).toMSecsSinceEpoch() / 1000.0);
  EXPECT_EQ(defaults().integer("correctionsToday"), 0);
  // Defaults for the languages are not written, so the key appears only after a choice was made.
  EXPECT_FALSE(defaults().contains("selectedLanguages"));
  // Both lists exist and are empty. A missing key would show up as "<absent>".
  EXPECT_EQ(sharedWords(en), std::vector<std::string>{});
  EXPECT_EQ(sharedWords(ru), std::vector<std::string>{});
}

TEST_F(AppSettingsTest, EnabledFlagIsSwitchedOffOnceByTheMigration) {
  // Set without "nativeLayoutFlowV1", as the migration expects to find it: the first store then
  // turns correction off and writes that back.
  defaults().setBoolean("enabled", true);
  {
    auto settings = make();
    EXPECT_FALSE(settings->enabled());
    EXPECT_EQ(defaults().boolean("enabled"), false);
    settings->setEnabled(true);
  }
  // The flag written by the first store is still there, so the choice made after the migration
  // survives this start.
  auto again = make();
  EXPECT_TRUE(again->enabled());
  EXPECT_EQ(defaults().boolean("enabled"), true);
}

TEST_F(AppSettingsTest, StoredChoicesAreReadBack) {
  // Without this flag the migration would switch off the "enabled" stored on the next line.
  defaults().setBoolean("nativeLayoutFlowV1", true);
  defaults().setBoolean("enabled", true);
  defaults().setBoolean("soundEnabled", true);
  defaults().setBoolean("searchEnabled", false);
  defaults().setText("soundName", "Glass");
  defaults().setText("undoShortcut", "");
  defaults().setBoolean("learnFromUndo", false);
  defaults().setText("customGermanText", "Straße, Bäckerei");
  defaults().setTextArray("excludedAppIDs", {"org.gnome.Terminal"});
  defaults().setBoolean("onboardingComplete", true);
  defaults().setTextArray("selectedLanguages", {"de", "en"});
  shared().setText("activeLanguage", "en");
  auto settings = make();
  EXPECT_TRUE(settings->enabled());
  EXPECT_TRUE(settings->soundEnabled());
  EXPECT_FALSE(settings->searchEnabled());
  EXPECT_EQ(settings->soundName(), QStringLiteral("Glass"));
  EXPECT_FALSE(settings->undoKeyEnabled());
  EXPECT_FALSE(settings->learnFromUndo());
  // The words are split at the comma and put in lower case, while the stored text keeps its
  // capitals.
  EXPECT_EQ(settings->customWords(de), (std::set<std::u16string>{u"straße", u"bäckerei"}));
  EXPECT_EQ(settings->excludedAppIDs(), QStringList{QStringLiteral("org.gnome.Terminal")});
  EXPECT_TRUE(settings->onboardingComplete());
  EXPECT_EQ(settings->selectedLanguages(), (LanguageSet{en, de}));
  EXPECT_FALSE(settings->layoutsReady());  // no German layout on this desktop
  EXPECT_EQ(settings->activeInputLanguage(), en);
}

TEST_F(AppSettingsTest, UnreadableValuesFallBackToTheirDefaults) {
  // Each of the four keys holds a value of the wrong kind. One bad key must not disturb the
  // others.
  defaults().setTextArray("searchEnabled", {"yes"});
  defaults().setBoolean("soundName", true);
  defaults().setText("excludedAppIDs", "org.example");
  defaults().setText("firstLaunchDay", "yesterday");
  auto settings = make();
  EXPECT_TRUE(settings->searchEnabled());
  EXPECT_EQ(settings->soundName(), QStringLiteral("Pop"));
  EXPECT_TRUE(settings->excludedAppIDs().isEmpty());
  EXPECT_EQ(settings->daysActive(), 1);
  // An unreadable first day is replaced by today's midnight in the file too. A date that can be
  // read is left as it is, even when it lies in the future.
  EXPECT_EQ(defaults().date("firstLaunchDay"), dateOf(startOf(clock.date())));
}

TEST_F(AppSettingsTest, StoredLanguageListsAreMadeUsable) {
  // Two known languages are enough, so French and Spanish stay without English or Russian. With
  // fewer than two the default pair is added: in {"de", "xx"} the unknown code is dropped, only
  // German is left, and the result is English, Russian and German. Order in the list plays no
  // part.
  struct Case {
    std::vector<std::string> stored;
    LanguageSet expected;
  } cases[] = {
      {{"fr", "es"}, {es, fr}}, {{"de", "xx"}, {en, ru, de}},
      {{"ru"}, {en, ru}},       {{"EN", "Ru"}, {en, ru}},
      {{}, {en, ru}},           {{"es", "fr", "zz", "de", "en", "ru"}, {en, ru, de, es, fr}},
  };
  for (const Case& c : cases) {
    // Every round overwrites the key and builds a new store, because the list is read at creation.
    defaults().setTextArray("selectedLanguages", c.stored);
    EXPECT_EQ(make()->selectedLanguages(), c.expected) << c.stored.size();
  }
  defaults().setText("selectedLanguages", "de");  // not an array at all
  EXPECT_EQ(make()->selectedLanguages(), (LanguageSet{en, ru}));
}

TEST_F(AppSettingsTest, TotalStartsFromTheDailyCountWhenItWasNeverStored) {
  defaults().setInteger("correctionsToday", 7);
  // The count of 7 belongs to yesterday, so today's count has to start again at 0.
  defaults().setFloatingPoint("correctionDay",
                              startOf(clock.date().addDays(-1)).toMSecsSinceEpoch() / 1000.0);
  auto stale = make();
  // The total is 7 although today's count is 0, so it has to be taken from the stored daily count
  // as it was before the reset.
  EXPECT_EQ(stale->totalCorrections(), 7);
  EXPECT_EQ(stale->correctionsToday(), 0);
  EXPECT_EQ(defaults().integer("correctionsToday"), 0);
  // The derived total is not stored at creation.
  EXPECT_FALSE(defaults().contains("totalCorrections"));

  // The first store moved "correctionDay" to today, so the same 7 now counts for today and is not
  // reset.
  defaults().setInteger("correctionsToday", 7);
  auto current = make();  // the day is now today's
  EXPECT_EQ(current->correctionsToday(), 7);
  EXPECT_EQ(current->totalCorrections(), 7);
}

TEST_F(AppSettingsTest, CorrectionsRollOverAtLocalMidnight) {
  // Thirty seconds before midnight. The clock is later set to ten seconds past it, so only 40
  // seconds go by, but the calendar day is a new one.
  clock = QDateTime(QDate(2026, 3, 10), QTime(23, 59, 30), zone);
  auto settings = make();
  QSignalSpy today(settings.get(), &AppSettings::correctionsTodayChanged);
  settings->recordCorrection();
  settings->recordCorrection();
  EXPECT_EQ(settings->correctionsToday(), 2);
  EXPECT_EQ(settings->totalCorrections(), 2);
  EXPECT_EQ(today.count(), 2);

  clock = QDateTime(QDate(2026, 3, 11), QTime(0, 0, 10), zone);
  settings->refreshSystemStatus();
  EXPECT_EQ(settings->daysActive(), 2);
  EXPECT_EQ(settings->correctionsToday(), 2);  // reset lazily, by the next correction
  // The first correction of the new day sets the daily count to 1 and the stored day to 11 March,
  // while the total goes on from 2 to 3.
  settings->recordCorrection();
  EXPECT_EQ(settings->correctionsToday(), 1);
  EXPECT_EQ(settings->totalCorrections(), 3);
  EXPECT_EQ(defaults().integer("correctionsToday"), 1);
  EXPECT_EQ(defaults().integer("totalCorrections"), 3);
  EXPECT_EQ(defaults().floatingPoint("correctionDay"),
            startOf(QDate(2026, 3, 11)).toMSecsSinceEpoch() / 1000.0);
}

TEST_F(AppSettingsTest, DaysOfUseCountCalendarDaysInTheUsersZone) {
  // The result is the difference in calendar days plus one: 7 to 10 March gives 3 + 1 = 4. From
  // 23:50 on the 7th to 14:30 on the 10th less than three full days pass, so counting in units of
  // 24 hours would give 3. A first launch in the future gives 1, never zero or less, and a year
  // without 29 February gives 365 + 1 = 366.
  struct Case {
    QDateTime firstLaunch;
    qint64 expected;
  } cases[] = {
      {QDateTime(QDate(2026, 3, 7), QTime(23, 50), zone), 4},  // three days ago, late evening
      {QDateTime(QDate(2026, 3, 7), QTime(0, 0), zone), 4},
      {QDateTime(QDate(2026, 3, 10), QTime(0, 0), zone), 1},
      {QDateTime(QDate(2026, 3, 20), QTime(9, 0), zone), 1},  // in the future
      {QDateTime(QDate(2025, 3, 10), QTime(12, 0), zone), 366},
  };
  for (const Case& c : cases) {
    defaults().setDate("firstLaunchDay", dateOf(c.firstLaunch));
    auto settings = make();
    EXPECT_EQ(settings->daysActive(), c.expected) << c.firstLaunch.toString().toStdString();
    // A stored date is never rewritten.
    EXPECT_EQ(defaults().date("firstLaunchDay"), dateOf(c.firstLaunch));
  }
}

TEST_F(AppSettingsTest, DaysOfUseSurviveASummerTimeChange) {
  // Berlin moved its clocks on 29 March 2026: that day has 23 hours.
  defaults().setDate("firstLaunchDay", dateOf(startOf(QDate(2026, 3, 28))));
  // From midnight on the 28th to 00:30 on the 30th there are 24 + 23 + 0.5 = 47.5 hours. Dividing
  // by 24 would find one full day and report 2; the calendar gives 3.
  clock = QDateTime(QDate(2026, 3, 30), QTime(0, 30), zone);
  EXPECT_EQ(make()->daysActive(), 3);
}

TEST_F(AppSettingsTest, LanguagesNeverDropBelowTwo) {
  auto settings = make();
  QSignalSpy changed(settings.get(), &AppSettings::selectedLanguagesChanged);
  // With two languages left, switching one off is refused completely: no change, no write and no
  // signal.
  settings->setLanguage(ru, false);
  EXPECT_EQ(settings->selectedLanguages(), (LanguageSet{en, ru}));
  EXPECT_FALSE(defaults().contains("selectedLanguages"));
  EXPECT_EQ(changed.count(), 0);

  QSignalSpy layouts(settings.get(), &AppSettings::layoutsReadyChanged);
  settings->setLanguage(fr, true);
  // The file holds the codes in alphabetical order, which is not the order used for display, where
  // RU comes before FR.
  EXPECT_EQ(defaults().textArray("selectedLanguages"),
            (std::vector<std::string>{"en", "fr", "ru"}));
  // French has no layout: correction stays between English and Russian, and French is
  // named as missing at once.
  EXPECT_TRUE(settings->layoutsReady());
  EXPECT_EQ(settings->usableLanguages(), (LanguageSet{en, ru}));
  EXPECT_EQ(settings->missingLayoutSummary(), QStringLiteral("FR"));
  // The signal is sent although layoutsReady() is true before and after, because the list of
  // missing layouts changed. Whatever shows that list can rely on this signal.
  EXPECT_EQ(layouts.count(), 1);
  // Allowed this time, since three languages are selected and two remain.
  settings->setLanguage(fr, false);
  EXPECT_EQ(settings->selectedLanguages(), (LanguageSet{en, ru}));
  EXPECT_EQ(defaults().textArray("selectedLanguages"), (std::vector<std::string>{"en", "ru"}));
  EXPECT_TRUE(settings->layoutsReady());
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(AppSettingsTest, SummaryListsCodesInTheFixedOrder) {
  // Stored out of order on purpose: the summary and the code list both sort themselves and ignore
  // the order in the file.
  defaults().setTextArray("selectedLanguages", {"fr", "en", "de"});
  auto settings = make();
  EXPECT_EQ(settings->selectedLanguageSummary(), QStringLiteral("EN · DE · FR"));
  EXPECT_EQ(settings->property("selectedLanguageSummary").toString(),
            QStringLiteral("EN · DE · FR"));
  EXPECT_EQ(settings->selectedLanguageCodes(), (QStringList{"en", "de", "fr"}));
}

TEST_F(AppSettingsTest, ExcludedApplicationsStayTrimmedUniqueAndSorted) {
  auto settings = make();
  // Blanks and the line break around the identifier are cut off, so the next call finds it already
  // listed. A text of blanks alone adds nothing.
  settings->addExcludedApp(QStringLiteral("  org.mozilla.firefox \n"));
  settings->addExcludedApp(QStringLiteral("org.mozilla.firefox"));
  settings->addExcludedApp(QStringLiteral("   "));
  settings->addExcludedApp(QStringLiteral("com.example.B"));
  settings->addExcludedApp(QStringLiteral("com.example.a"));
  // Sorting goes by character code and keeps case: "B" (0x42) comes before "a" (0x61), so
  // "com.example.B" is first.
  QStringList expected = {"com.example.B", "com.example.a", "org.mozilla.firefox"};
  EXPECT_EQ(settings->excludedAppIDs(), expected);
  EXPECT_EQ(defaults().textArray("excludedAppIDs"),
            (std::vector<std::string>{"com.example.B", "com.example.a", "org.mozilla.firefox"}));

  // Adding trims its input but removing compares it exactly, so callers have to pass an identifier
  // as it is listed.
  settings->removeExcludedApp(QStringLiteral(" com.example.a"));  // not trimmed: no match
  EXPECT_EQ(settings->excludedAppIDs().size(), 3);
  settings->removeExcludedApp(QStringLiteral("com.example.a"));
  EXPECT_EQ(defaults().textArray("excludedAppIDs"),
            (std::vector<std::string>{"com.example.B", "org.mozilla.firefox"}));
}

TEST_F(AppSettingsTest, PersonalWordsOfEnglishAndRussianAreShared) {
  auto settings = make();
  // Comma, blank and semicolon all separate words. The shared list is in lower case and sorted,
  // whatever the order of typing.
  settings->setCustomText(KeyboardLanguage::english, QStringLiteral("Kavrin, zed;qux"));
  settings->setCustomText(KeyboardLanguage::russian, QStringLiteral("Ёлка мир"));
  settings->setCustomText(KeyboardLanguage::german, QStringLiteral("Straße"));
  EXPECT_EQ(sharedWords(en), (std::vector<std::string>{"kavrin", "qux", "zed"}));
  // The order follows character codes and not the alphabet: "ё" (U+0451) lies behind "м" (U+043C),
  // so "мир" comes first.
  EXPECT_EQ(sharedWords(ru), (std::vector<std::string>{"мир", "ёлка"}));
  // German words stay in the program's own domain; no shared key is created for them.
  EXPECT_EQ(sharedWords(de), std::vector<std::string>{"<absent>"});
  EXPECT_EQ(settings->customWords(de), std::set<std::u16string>{u"straße"});
  EXPECT_EQ(defaults().text("customGermanText"), "Straße");

  auto words = settings->customWordsByLanguage();
  // Every language has an entry, with an empty set when it has no words, so at() does not throw
  // for any of them.
  EXPECT_EQ(words.size(), kavrin::kKeyboardLanguageCount);
  EXPECT_TRUE(words.at(fr).empty());
  EXPECT_TRUE(words.at(KeyboardLanguage::ukrainian).empty());
  EXPECT_EQ(words.at(en).size(), 3u);
}

TEST_F(AppSettingsTest, ActiveLanguageFollowsTheLayout) {
  auto settings = make();
  QSignalSpy changed(settings.get(), &AppSettings::activeInputLanguageChanged);

  settings->refreshActiveInputLanguage();  // English is current
  // The store began with Russian, its fallback, and the refresh takes English from the current
  // layout.
  EXPECT_EQ(settings->activeInputLanguage(), en);
  EXPECT_FALSE(shared().contains("activeLanguage"));  // a refresh never writes it
  settings->refreshActiveInputLanguage();
  // The second refresh found the same language and sent no signal.
  EXPECT_EQ(changed.count(), 1);

  // There is no German layout on this desktop, so the request is dropped before any layout is
  // selected, and the active language stays English.
  settings->setActiveInputLanguage(de);
  EXPECT_EQ(settings->activeInputLanguage(), en);
  EXPECT_EQ(desktop->layoutSelections(), 0);

  settings->setActiveInputLanguage(en);  // already current: recorded, not selected
  EXPECT_EQ(shared().text("activeLanguage"), "en");
  EXPECT_EQ(desktop->layoutSelections(), 0);

  // The usual path: the layout is switched on the desktop, and the new language is then kept in
  // the store and in the shared domain.
  settings->setActiveInputLanguage(ru);
  EXPECT_EQ(desktop->typingLanguage(), ru);
  EXPECT_EQ(settings->activeInputLanguage(), ru);
  EXPECT_EQ(shared().text("activeLanguage"), "ru");

  // Now the desktop refuses the switch. The active language and the shared value have to stay on
  // Russian, or they would name a layout that is not in use.
  desktop->layoutEntry("xkb:us")->selectable = false;
  settings->setActiveInputLanguage(en);
  EXPECT_EQ(settings->activeInputLanguage(), ru);
  EXPECT_EQ(shared().text("activeLanguage"), "ru");
}

TEST_F(AppSettingsTest, InputMethodsDoNotChangeTheActiveLanguage) {
  desktop->addInputMethod("org.example.inputmethod.pinyin");
  auto settings = make();
  // An input method is current, not a plain layout. The result stays at the starting value;
  // English here would mean that the refresh had looked past the input method to the layout
  // beneath.
  desktop->setCurrentLayout("org.example.inputmethod.pinyin");
  settings->refreshActiveInputLanguage();
  EXPECT_EQ(settings->activeInputLanguage(), ru);
}

TEST_F(AppSettingsTest, PeriodicRefreshAnnouncesOnlyRealChanges) {
  auto settings = make();
  QSignalSpy trusted(settings.get(), &AppSettings::accessibilityGrantedChanged);
  QSignalSpy layouts(settings.get(), &AppSettings::layoutsReadyChanged);
  QSignalSpy days(settings.get(), &AppSettings::daysActiveChanged);
  QSignalSpy running(settings.get(), &AppSettings::monitorRunningChanged);
  QSignalSpy issue(settings.get(), &AppSettings::monitorIssueChanged);
  // Three full rounds with nothing changed on the desktop must stay silent, since these calls are
  // repeated for as long as the program runs.
  for (int i = 0; i < 3; ++i) {
    settings->refreshSystemStatus();
    settings->refreshActiveInputLanguage();
    settings->updateMonitorStatus(false, std::nullopt);
  }
  // Counts cannot be negative, so a sum of 0 means that each of the five signals stayed quiet.
  EXPECT_EQ(trusted.count() + layouts.count() + days.count() + running.count() + issue.count(), 0);

  desktop->setAccessibilityTrusted(false);
  settings->refreshSystemStatus();
  // The second call sees the value it already knows, so the signal stays at one.
  settings->refreshSystemStatus();
  EXPECT_EQ(trusted.count(), 1);
  EXPECT_FALSE(settings->accessibilityGranted());

  settings->updateMonitorStatus(false, QStringLiteral("issue"));
  settings->updateMonitorStatus(false, QStringLiteral("issue"));
  settings->updateMonitorStatus(true, std::nullopt);
  // Two changes: from no issue to "issue", and back to none. The repeated text in between is not
  // announced.
  EXPECT_EQ(issue.count(), 2);
  EXPECT_EQ(running.count(), 1);
  EXPECT_TRUE(settings->monitorRunning());
  EXPECT_EQ(settings->monitorIssue(), std::nullopt);
}

TEST_F(AppSettingsTest, PropertiesAreReachableByName) {
  auto settings = make();
  QSignalSpy sound(settings.get(), &AppSettings::soundEnabledChanged);
  // setProperty() returns true only for a declared property that accepted the value. A misspelt
  // name would create a dynamic property and return false.
  EXPECT_TRUE(settings->setProperty("soundEnabled", true));
  EXPECT_EQ(sound.count(), 1);
  EXPECT_EQ(defaults().boolean("soundEnabled"), true);
  EXPECT_TRUE(settings->setProperty("soundName", QStringLiteral("Tink")));
  EXPECT_EQ(defaults().text("soundName"), "Tink");
  // The property takes language codes, and the file gets them in alphabetical order.
  EXPECT_TRUE(settings->setProperty("selectedLanguages", QStringList{"ru", "es"}));
  EXPECT_EQ(defaults().textArray("selectedLanguages"), (std::vector<std::string>{"es", "ru"}));
  EXPECT_EQ(settings->property("activeInputLanguage").toString(), QStringLiteral("ru"));
  EXPECT_EQ(settings->property("daysActive").toLongLong(), 1);
}

// Each choice is written on every assignment, so the file always holds what the user
// last chose, but its change is announced only when the value really changed.
TEST_F(AppSettingsTest, ChoicesAreWrittenOnEveryAssignmentAndAnnouncedOnlyOnChange) {
  // Each value differs from the default of its property, so the first write has to be a real
  // change. A new case must keep to this, or its first signal will be missing.
  struct Case {
    const char* property;
    QVariant value;
  } cases[] = {
      {"enabled", true},
      {"soundEnabled", true},
      {"searchEnabled", false},
      {"soundName", QStringLiteral("Glass")},
      {"excludedAppIDs", QStringList{QStringLiteral("org.example.Terminal")}},
      {"onboardingComplete", true},
      {"selectedLanguages", QStringList{QStringLiteral("en"), QStringLiteral("de")}},
  };
  auto settings = make();
  const QMetaObject* meta = settings->metaObject();
  for (const Case& c : cases) {
    // For an unknown name indexOfProperty() returns -1 and the property is invalid, which the next
    // check reports with the name.
    QMetaProperty property = meta->property(meta->indexOfProperty(c.property));
    ASSERT_TRUE(property.isValid()) << c.property;
    // "2" is the mark that Qt's SIGNAL() macro puts before a signature. Adding it by hand lets the
    // spy be made from the notify signal of whichever property is being tested.
    QSignalSpy changed(settings.get(), QByteArray("2") + property.notifySignal().methodSignature());
    const std::size_t writes = defaults().writeCount();
    ASSERT_TRUE(property.write(settings.get(), c.value)) << c.property;
    EXPECT_EQ(changed.count(), 1) << c.property;
    // Relies on the key in the file having the same name as the property, which holds for all the
    // cases listed here.
    EXPECT_TRUE(defaults().contains(c.property)) << c.property;
    const std::size_t afterFirst = defaults().writeCount();
    EXPECT_GT(afterFirst, writes) << c.property;
    ASSERT_TRUE(property.write(settings.get(), c.value)) << c.property;
    EXPECT_EQ(changed.count(), 1) << c.property;
    // The same value again raises the write count although no signal was sent.
    EXPECT_GT(defaults().writeCount(), afterFirst) << c.property;
    EXPECT_EQ(property.read(settings.get()), c.value) << c.property;
  }
}

// The personal words are one property keyed by language code; each language's text keeps
// its own key in the file ("customEnglishText"), a new language one of the same pattern.
TEST_F(AppSettingsTest, PersonalWordTextsAreOneMapKeyedByLanguage) {
  const KeyboardLanguage uk = KeyboardLanguage::ukrainian;
  defaults().setText("customFrenchText", "bonjour");
  auto settings = make();
  QVariantMap texts = settings->customTexts();
  // The map names every language, also those without a text, so a page can be built from it
  // directly.
  EXPECT_EQ(texts.size(), static_cast<qsizetype>(kavrin::kKeyboardLanguageCount));
  EXPECT_EQ(texts.value(QStringLiteral("fr")).toString(), QStringLiteral("bonjour"));
  EXPECT_EQ(texts.value(QStringLiteral("uk")).toString(), QString());

  QSignalSpy changed(settings.get(), &AppSettings::customTextsChanged);
  const QMetaProperty property =
      settings->metaObject()->property(settings->metaObject()->indexOfProperty("customTexts"));
  ASSERT_TRUE(property.isValid());
  // Two known codes and one unknown. French is left out on purpose, to show that writing the map
  // changes only the languages it names.
  const QVariantMap written = {{QStringLiteral("en"), QStringLiteral("kavrin")},
                               {QStringLiteral("uk"), QStringLiteral("Привіт, ґанок")},
                               {QStringLiteral("zz"), QStringLiteral("nothing")}};
  ASSERT_TRUE(property.write(settings.get(), written));
  EXPECT_EQ(changed.count(), 2);  // English and Ukrainian; the unknown code is ignored
  EXPECT_EQ(defaults().text("customEnglishText"), "kavrin");
  EXPECT_EQ(defaults().text("customUkrainianText"), "Привіт, ґанок");
  EXPECT_FALSE(defaults().contains("customZzText"));
  EXPECT_EQ(defaults().text("customFrenchText"), "bonjour");  // not named: kept
  // The set holds the words in lower case, while the text returned below is exactly what was
  // typed.
  EXPECT_EQ(settings->customWords(uk), (std::set<std::u16string>{u"привіт", u"ґанок"}));
  EXPECT_EQ(settings->customTextFor(QStringLiteral("uk")), QStringLiteral("Привіт, ґанок"));
  EXPECT_EQ(settings->customTextFor(QStringLiteral("zz")), QString());

  // The same text again is written but not announced.
  const std::size_t writes = defaults().writeCount();
  settings->setCustomTextFor(QStringLiteral("uk"), QStringLiteral("Привіт, ґанок"));
  EXPECT_EQ(changed.count(), 2);
  EXPECT_GT(defaults().writeCount(), writes);

  // A new store reads it back; a Pause-learned word joins the Ukrainian text.
  auto reread = make();
  EXPECT_EQ(reread->customText(uk), QStringLiteral("Привіт, ґанок"));
  // The learned word is put in lower case and added after a comma and a blank; the rest of the
  // text is untouched.
  EXPECT_TRUE(reread->addCustomWord(uk, u"Їжак"));
  EXPECT_EQ(defaults().text("customUkrainianText"), "Привіт, ґанок, їжак");
  // "ъ" does not exist in the Ukrainian alphabet, so one letter is enough to refuse the word.
  EXPECT_FALSE(reread->addCustomWord(uk, u"съел"));  // not a Ukrainian word
  EXPECT_EQ(AppSettings::customTextKey(uk), "customUkrainianText");
  EXPECT_EQ(AppSettings::customTextKey(KeyboardLanguage::russian), "customRussianText");
}

TEST_F(AppSettingsTest, LaunchAtLoginFailureIsKeptForTheUser) {
  auto settings = make();
  QSignalSpy error(settings.get(), &AppSettings::autostartErrorChanged);
  // Success leaves the error empty as it was, so the spy has nothing to count yet.
  settings->setLaunchAtLogin(true);
  EXPECT_TRUE(settings->launchAtLogin());
  EXPECT_EQ(settings->autostartError(), std::nullopt);

  login.failure = QStringLiteral("disk full");
  // The service refuses, so the store shows the state the service reports and not the one that was
  // asked for. Otherwise the switch would read "off" while the program still started at login.
  settings->setLaunchAtLogin(false);
  EXPECT_TRUE(settings->launchAtLogin());  // what the desktop now reports
  // The message joins a fixed sentence and the reason given by the service.
  EXPECT_EQ(settings->autostartError(),
            QStringLiteral("Не удалось изменить автозапуск: disk full"));
  EXPECT_EQ(error.count(), 1);

  login.failure.reset();
  settings->setLaunchAtLogin(false);
  EXPECT_FALSE(settings->launchAtLogin());
  // A change that succeeds clears the earlier error, so no old message stays on screen.
  EXPECT_EQ(settings->autostartError(), std::nullopt);
  EXPECT_FALSE(login.enabled);
}

TEST_F(AppSettingsTest, StandardDomainThatCannotOpenStillGivesAWorkingStore) {
  // Has to be set before make(), because the store opens its domain when it is created.
  prefs.setUnavailable("app.kavrin", true);
  auto settings = make();
  // The choice and the count are kept in memory for this run, so callers need no special path for
  // a domain that failed to open.
  settings->setEnabled(true);
  settings->recordCorrection();
  EXPECT_TRUE(settings->enabled());
  EXPECT_EQ(settings->totalCorrections(), 1);
}

}  // namespace

TEST_F(AppSettingsTest, AddedPersonalWordsAreAppendedOnceAndOnlyWhenTheyFitTheLanguage) {
  auto settings = make();
  // The blanks at the end matter: they are cut off before the comma is added, which gives "кот,
  // руддщ" and not "кот  , руддщ".
  settings->setCustomText(KeyboardLanguage::russian, QStringLiteral("кот  "));
  // This is "hello" typed on a Russian layout. The word need not be in any dictionary: what counts
  // is that its letters belong to the language.
  EXPECT_TRUE(settings->addCustomWord(ru, u"руддщ"));
  EXPECT_EQ(settings->customText(KeyboardLanguage::russian), QStringLiteral("кот, руддщ"));
  EXPECT_FALSE(settings->addCustomWord(ru, u"руддщ"));  // one already
  EXPECT_FALSE(settings->addCustomWord(ru, u"hello"));  // not Russian letters
  EXPECT_FALSE(settings->addCustomWord(en, u"a"));      // too short to be a word
  EXPECT_TRUE(settings->addCustomWord(en, u"ghbdtn"));
  // The first word of an empty text is stored without a separator in front.
  EXPECT_EQ(settings->customText(KeyboardLanguage::english), QStringLiteral("ghbdtn"));
  // A new store finds the word, so it was written to the preferences and not only kept in the
  // first object.
  auto again = make();
  EXPECT_TRUE(again->customWords(ru).contains(u"руддщ"));
}
