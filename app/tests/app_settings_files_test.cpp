// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store on real preference files in a temporary configuration folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "kavrin/app/app_settings.h"
#include "kavrin/app/autostart.h"
#include "kavrin/linux/buffered_preferences.h"
#include "kavrin/linux/json_preferences.h"
#include "kavrin/sim/desktop.h"

using kavrin::AppSettings;
using kavrin::KeyboardLanguage;
using kavrin::linux_desktop::BufferedPreferencesFactory;
using kavrin::linux_desktop::BufferedPreferencesOptions;
using kavrin::linux_desktop::JsonPreferencesDomain;
using kavrin::linux_desktop::JsonPreferencesFactory;

namespace {

// Each test gets its own temporary folder, a simulated desktop and a store on real JSON files.
// Members are destroyed in reverse order of declaration, so the folder goes last, after the
// factory that works inside it. Stores belong to the test bodies and are gone before any member.
class AppSettingsFilesTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test goes on with a path that was
  // never created.
  void SetUp() override { ASSERT_TRUE(config.isValid()); }

  // Builds a store on a fresh factory each time, so a second call in the same test has to get its
  // values from the files, as a new launch would. The factory stays in the fixture because the
  // returned store works through it.
  std::unique_ptr<AppSettings> make() {
    prefs = std::make_unique<JsonPreferencesFactory>(directory().toStdString(), [](auto) {});
    return std::make_unique<AppSettings>(
        AppSettings::Services{*prefs, desktop->accessibility(), desktop->layouts(), login, {}});
  }
  // Only the temporary parent exists at first. A test that plants its own file must create this
  // folder before it calls make(); the others leave that to the store.
  QString directory() const { return config.filePath(QStringLiteral("kavrin")); }

  QTemporaryDir config;
  std::unique_ptr<kavrin::sim::Desktop> desktop = kavrin::sim::Desktop::standard();
  std::unique_ptr<JsonPreferencesFactory> prefs;
  kavrin::XdgAutostart login{QString(), QStringLiteral("/usr/bin/kavrin")};
};

TEST_F(AppSettingsFilesTest, TestsNeverUseTheRealConfigurationFolder) {
  std::optional<std::filesystem::path> folder =
      kavrin::linux_desktop::defaultPreferencesDirectory();
  ASSERT_TRUE(folder.has_value());
  // With start position 0, rfind matches only at the beginning of the string, so the result is 0
  // exactly when the folder lies under the build directory, and npos otherwise.
  EXPECT_EQ(folder->string().rfind(KAVRIN_BINARY_DIR, 0), 0u) << folder->string();
}

TEST_F(AppSettingsFilesTest, ChoicesSurviveARestart) {
  // Must come before make(), which hands this object to the store. The autostart entry then lands
  // in the temporary folder, where the second store finds it again.
  login = kavrin::XdgAutostart(config.filePath(QStringLiteral("autostart/app.kavrin.desktop")),
                               QStringLiteral("/usr/bin/kavrin"));
  {
    // The inner scope destroys this store before the next one is made, so the checks below see
    // what reached the disk and not what an object still remembers.
    auto settings = make();
    settings->setEnabled(true);
    settings->setOnboardingComplete(true);
    settings->setSoundName(QStringLiteral("Ping"));
    settings->setLanguage(KeyboardLanguage::german, true);
    settings->setCustomText(KeyboardLanguage::russian, QStringLiteral("каврин"));
    settings->addExcludedApp(QStringLiteral("org.gnome.Terminal"));
    settings->recordCorrection();
    settings->setActiveInputLanguage(KeyboardLanguage::russian);
    settings->setLaunchAtLogin(true);
  }
  auto settings = make();
  EXPECT_TRUE(settings->enabled());
  EXPECT_TRUE(settings->onboardingComplete());
  EXPECT_EQ(settings->soundName(), QStringLiteral("Ping"));
  // German was added to the default pair of English and Russian. The summary has its own fixed
  // order, in which RU comes before DE.
  EXPECT_EQ(settings->selectedLanguageSummary(), QStringLiteral("EN · RU · DE"));
  EXPECT_EQ(settings->customWords(KeyboardLanguage::russian), std::set<std::u16string>{u"каврин"});
  EXPECT_EQ(settings->excludedAppIDs(), QStringList{QStringLiteral("org.gnome.Terminal")});
  EXPECT_EQ(settings->correctionsToday(), 1);
  EXPECT_EQ(settings->totalCorrections(), 1);
  EXPECT_EQ(settings->activeInputLanguage(), KeyboardLanguage::russian);
  EXPECT_TRUE(settings->launchAtLogin());

  EXPECT_TRUE(QFile::exists(QDir(directory()).filePath(QStringLiteral("app.kavrin.json"))));
  QFile shared(QDir(directory()).filePath(QStringLiteral("app.kavrin.shared.json")));
  ASSERT_TRUE(shared.open(QIODevice::ReadOnly));
  QString text = QString::fromUtf8(shared.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("customWords.ru")));
  EXPECT_TRUE(text.contains(QStringLiteral("каврин")));
  EXPECT_TRUE(text.contains(QStringLiteral("activeLanguage")));
}

TEST_F(AppSettingsFilesTest, CorruptSettingsFileGivesDefaultsAndIsKept) {
  ASSERT_TRUE(QDir().mkpath(directory()));
  QFile file(QDir(directory()).filePath(QStringLiteral("app.kavrin.json")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The text breaks off inside the word "true". The store must not salvage the half-read value:
  // correction stays off, as on a first start.
  file.write("{\"format\": 1, \"values\": {\"enabled\": tru");
  file.close();

  auto settings = make();
  EXPECT_FALSE(settings->enabled());
  EXPECT_EQ(settings->selectedLanguageSummary(), QStringLiteral("EN · RU"));
  // The damaged file is set aside under a name with a suffix, so the wildcard has to find exactly
  // one.
  QStringList kept = QDir(directory()).entryList({QStringLiteral("app.kavrin.json.corrupt-*")});
  EXPECT_EQ(kept.size(), 1);
}

// One value that cannot be read costs that choice only.
TEST_F(AppSettingsFilesTest, OneUnreadableValueResetsOnlyItsOwnChoice) {
  ASSERT_TRUE(QDir().mkpath(directory()));
  QFile file(QDir(directory()).filePath(QStringLiteral("app.kavrin.json")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // A readable value is an object that names its kind. Here "selectedLanguages" is a bare true,
  // and 1e400 is beyond the range of a double (about 1.8e308). The flag "nativeLayoutFlowV1" is
  // set so that the stored "enabled" is not switched off as in a first migration.
  file.write(R"({"format": 1, "values": {
      "nativeLayoutFlowV1": {"boolean": true}, "enabled": {"boolean": true},
      "soundName": {"text": "Ping"}, "selectedLanguages": true,
      "totalCorrections": {"integer": 1e400}}})");
  file.close();

  auto settings = make();
  EXPECT_TRUE(settings->enabled());
  EXPECT_EQ(settings->soundName(), QStringLiteral("Ping"));
  EXPECT_EQ(settings->selectedLanguageSummary(), QStringLiteral("EN · RU"));
  EXPECT_EQ(settings->totalCorrections(), 0);
  // The file as it was is kept even though most of its values could be used, so the two lost ones
  // can still be looked up.
  EXPECT_EQ(QDir(directory()).entryList({QStringLiteral("app.kavrin.json.corrupt-*")}).size(), 1);
}

// A FIFO where the settings file should be: start-up must not wait for a writer.
TEST_F(AppSettingsFilesTest, AFifoInPlaceOfTheFileGivesDefaultsAndIsKept) {
  ASSERT_TRUE(QDir().mkpath(directory()));
  QString path = QDir(directory()).filePath(QStringLiteral("app.kavrin.json"));
  // Opening a FIFO for reading normally blocks until some process opens it for writing, and no one
  // does here. A store that simply opened the path would hang this test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  auto settings = make();
  EXPECT_FALSE(settings->enabled());
  // Saving has to work as well: the next store reads this value back, so a regular file must have
  // taken the place of the FIFO.
  settings->setSoundEnabled(true);
  EXPECT_EQ(make()->soundEnabled(), true);
  // QDir lists FIFOs as system entries, which are left out unless QDir::System is given. Without
  // it the kept FIFO would not be counted.
  EXPECT_EQ(
      QDir(directory())
          .entryList({QStringLiteral("app.kavrin.json.corrupt-*")}, QDir::System | QDir::AllEntries)
          .size(),
      1);
}

// Two instances of the program on one settings file, counting at the same time: every
// correction of both is in the file at the end.
TEST_F(AppSettingsFilesTest, TwoWritersNeverLoseEachOthersCorrections) {
  make().reset();  // the file exists with its first day before the writers start
  constexpr int kEach = 100;
  // Each thread builds its own desktop, factory and store, so the two have only the folder in
  // common, like separate processes. Inside the lambda the factory is declared before the store,
  // and so outlives it.
  auto writer = [this] {
    auto desktop = kavrin::sim::Desktop::standard();
    JsonPreferencesFactory files(directory().toStdString(), [](auto) {});
    kavrin::XdgAutostart none{QString(), QStringLiteral("/usr/bin/kavrin")};
    AppSettings settings(
        AppSettings::Services{files, desktop->accessibility(), desktop->layouts(), none, {}});
    for (int i = 0; i < kEach; ++i) settings.recordCorrection();
  };
  std::vector<std::thread> writers;
  for (int i = 0; i < 2; ++i) writers.emplace_back(writer);
  // Both stores are destroyed when their threads end, so after the joins no write is under way and
  // the file can be checked.
  for (std::thread& thread : writers) thread.join();

  auto settings = make();
  // Two writers with 100 corrections each make 200. If one of them wrote back a total it had read
  // before the other's last write, the sum would come out lower.
  EXPECT_EQ(settings->totalCorrections(), 2 * kEach);
  EXPECT_EQ(settings->correctionsToday(), 2 * kEach);
  // One more from this instance counts on top of both.
  settings->recordCorrection();
  EXPECT_EQ(settings->totalCorrections(), 2 * kEach + 1);
}

// The store as the application has it: answered from memory, written behind, watched.
class BufferedSettingsFilesTest : public AppSettingsFilesTest {
 protected:
  // Works like make(), but on the buffered factory. An empty argument means the usual folder; a
  // test that needs a blocked path passes its own.
  std::unique_ptr<AppSettings> makeBuffered(std::string folder = {}) {
    // Watching and delayed writing are driven by the event loop, which needs an application
    // object. It is created once and lives until the process ends; argc and argv are static
    // because Qt requires them to stay valid for as long as the application does.
    if (!QCoreApplication::instance()) {
      static int argc = 1;
      static char name[] = "app_settings_files_test";
      static char* argv[] = {name, nullptr};
      static QCoreApplication application(argc, argv);
    }
    BufferedPreferencesOptions options;
    // Intervals of 100, 50 and 200 milliseconds let several writes and retries fit into the two
    // seconds that within() waits.
    options.writeInterval = std::chrono::milliseconds(100);
    options.firstRetry = std::chrono::milliseconds(50);
    options.longestRetry = std::chrono::milliseconds(200);
    buffered = std::make_unique<BufferedPreferencesFactory>(
        folder.empty() ? directory().toStdString() : folder, options, [](const auto&) {});
    return std::make_unique<AppSettings>(
        AppSettings::Services{*buffered, desktop->accessibility(), desktop->layouts(), login, {}});
  }
  // Runs the event loop until `done` or two seconds have passed.
  template <typename Predicate>
  bool within(Predicate done, int milliseconds = 2000) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (done()) return true;
      // processEvents() returns as soon as nothing is pending, so without this pause the loop
      // would spin at full speed.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look, for a condition that came true during the final pause.
    return done();
  }
  std::string file() const { return QDir(directory()).filePath("app.kavrin.json").toStdString(); }

  std::unique_ptr<BufferedPreferencesFactory> buffered;
};

// "enabled": false written from outside switches correction off within a moment.
TEST_F(BufferedSettingsFilesTest, AChangeWrittenFromOutsideIsTakenIn) {
  auto settings = makeBuffered();
  settings->setEnabled(true);
  settings->setOnboardingComplete(true);
  // Puts both choices on disk before the outside change. A write still waiting here could
  // otherwise mix with it.
  ASSERT_TRUE(settings->flushStore());
  // Created after the first setEnabled(), so it counts only the switch that comes from the file.
  QSignalSpy enabled(settings.get(), &AppSettings::enabledChanged);

  // A second domain on the same file plays the part of another program or an editor.
  JsonPreferencesDomain outside("app.kavrin", directory().toStdString(), [](auto) {});
  ASSERT_TRUE(outside.setBoolean("enabled", false));
  ASSERT_TRUE(outside.setText("customRussianText", "каврин"));
  EXPECT_TRUE(within([&] { return !settings->enabled(); }, 1500));
  EXPECT_EQ(enabled.count(), 1);
  // The two outside writes may be noticed one after the other, so the word gets a wait of its own.
  EXPECT_TRUE(within([&] {
    return settings->customWords(KeyboardLanguage::russian) == std::set<std::u16string>{u"каврин"};
  }));
  EXPECT_TRUE(settings->onboardingComplete());
}

// Deleted while running: the next launch still finds every choice, correction on and the
// onboarding done, and the counters.
TEST_F(BufferedSettingsFilesTest, AFileDeletedWhileRunningComesBackWhole) {
  {
    auto settings = makeBuffered();
    settings->setEnabled(true);
    settings->setOnboardingComplete(true);
    settings->setSoundName(QStringLiteral("Ping"));
    // Without the flush the file might not exist yet, and remove() would return false.
    ASSERT_TRUE(settings->flushStore());
    ASSERT_TRUE(std::filesystem::remove(file()));
    settings->recordCorrection();
    EXPECT_TRUE(within([&] {
      // A new domain on each pass reads the disk and not the memory of the store.
      // "onboardingComplete" was not touched after the deletion, so finding it proves that the
      // whole content was written again and not just the new count.
      JsonPreferencesDomain disk("app.kavrin", directory().toStdString(), [](auto) {});
      return disk.boolean("onboardingComplete") == true && disk.integer("totalCorrections") == 1;
    }));
  }
  auto settings = makeBuffered();
  EXPECT_TRUE(settings->enabled());
  EXPECT_TRUE(settings->onboardingComplete());
  EXPECT_EQ(settings->soundName(), QStringLiteral("Ping"));
  EXPECT_EQ(settings->totalCorrections(), 1);
}

// A folder that cannot be written: the store says where and why, keeps the learned word,
// and writes it as soon as the folder can be written.
TEST_F(BufferedSettingsFilesTest, SettingsThatCannotBeSavedAreSaidAndKept) {
  // A regular file stands where a folder is needed, so creating the folder below it fails for
  // every user. Removed write permission would not stop a test that runs as root.
  const std::string blocked = config.filePath(QStringLiteral("blocked")).toStdString();
  { std::ofstream(blocked) << "a file where the folder should be"; }
  const std::string folder = blocked + "/kavrin";
  auto settings = makeBuffered(folder);
  QSignalSpy issue(settings.get(), &AppSettings::settingsIssueChanged);
  settings->setOnboardingComplete(true);
  // Learning the word succeeds although nothing can be saved: the answer is about the word, not
  // about the disk.
  EXPECT_TRUE(settings->addCustomWord(KeyboardLanguage::english, u"zzyzx"));
  settings->recordCorrection();
  EXPECT_TRUE(within([&] {
    settings->refreshSystemStatus();
    return settings->settingsIssue().has_value();
  }));
  const QString text = settings->settingsIssueText();
  EXPECT_TRUE(text.contains(QString::fromStdString(blocked))) << text.toStdString();
  EXPECT_TRUE(text.startsWith(QStringLiteral("Настройки не сохраняются"))) << text.toStdString();
  EXPECT_EQ(settings->customWords(KeyboardLanguage::english), std::set<std::u16string>{u"zzyzx"});

  // Frees the name, so that the next retry can create the folder. The longest retry is 200
  // milliseconds, well within the wait below.
  ASSERT_TRUE(std::filesystem::remove(blocked));
  EXPECT_TRUE(within([&] {
    settings->refreshSystemStatus();
    return !settings->settingsIssue().has_value();
  }));
  // Read straight from disk while the store is still alive: all three changes made during the
  // blockage have to arrive there without being made again.
  JsonPreferencesDomain disk("app.kavrin", folder, [](auto) {});
  EXPECT_EQ(disk.text("customEnglishText"), "zzyzx");
  EXPECT_EQ(disk.boolean("onboardingComplete"), true);
  EXPECT_EQ(disk.integer("totalCorrections"), 1);
  EXPECT_GE(issue.count(), 1);  // cleared (it may have been said already at creation)
}

}  // namespace
