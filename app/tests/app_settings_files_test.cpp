// The settings store on real preference files in a temporary configuration folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <thread>
#include <vector>

#include "kavrin/app/app_settings.h"
#include "kavrin/app/login_item.h"
#include "kavrin/linux/json_preferences.h"
#include "kavrin/sim/desktop.h"

using kavrin::AppSettings;
using kavrin::KeyboardLanguage;
using kavrin::linux_desktop::JsonPreferencesFactory;

namespace {

class AppSettingsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(config.isValid()); }

  std::unique_ptr<AppSettings> make() {
    prefs = std::make_unique<JsonPreferencesFactory>(directory().toStdString(), [](auto) {});
    return std::make_unique<AppSettings>(AppSettings::Services{
        *prefs, desktop->accessibility(), desktop->inputSourceService(), login, {}});
  }
  QString directory() const { return config.filePath(QStringLiteral("kavrin")); }

  QTemporaryDir config;
  std::unique_ptr<kavrin::sim::Desktop> desktop = kavrin::sim::Desktop::standard();
  std::unique_ptr<JsonPreferencesFactory> prefs;
  kavrin::AutostartLoginItem login{QString(), QStringLiteral("/usr/bin/kavrin")};
};

TEST_F(AppSettingsFilesTest, TestsNeverUseTheRealConfigurationFolder) {
  std::optional<std::filesystem::path> folder =
      kavrin::linux_desktop::defaultPreferencesDirectory();
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(folder->string().rfind(KAVRIN_BINARY_DIR, 0), 0u) << folder->string();
}

TEST_F(AppSettingsFilesTest, ChoicesSurviveARestart) {
  login =
      kavrin::AutostartLoginItem(config.filePath(QStringLiteral("autostart/app.kavrin.desktop")),
                                 QStringLiteral("/usr/bin/kavrin"));
  {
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
  file.write("{\"format\": 1, \"values\": {\"enabled\": tru");
  file.close();

  auto settings = make();
  EXPECT_FALSE(settings->enabled());
  EXPECT_EQ(settings->selectedLanguageSummary(), QStringLiteral("EN · RU"));
  QStringList kept = QDir(directory()).entryList({QStringLiteral("app.kavrin.json.corrupt-*")});
  EXPECT_EQ(kept.size(), 1);
}

// One value that cannot be read costs that choice only.
TEST_F(AppSettingsFilesTest, OneUnreadableValueResetsOnlyItsOwnChoice) {
  ASSERT_TRUE(QDir().mkpath(directory()));
  QFile file(QDir(directory()).filePath(QStringLiteral("app.kavrin.json")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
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
  EXPECT_EQ(QDir(directory()).entryList({QStringLiteral("app.kavrin.json.corrupt-*")}).size(), 1);
}

// A FIFO where the settings file should be: start-up must not wait for a writer.
TEST_F(AppSettingsFilesTest, AFifoInPlaceOfTheFileGivesDefaultsAndIsKept) {
  ASSERT_TRUE(QDir().mkpath(directory()));
  QString path = QDir(directory()).filePath(QStringLiteral("app.kavrin.json"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  auto settings = make();
  EXPECT_FALSE(settings->enabled());
  settings->setSoundEnabled(true);
  EXPECT_EQ(make()->soundEnabled(), true);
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
  auto writer = [this] {
    auto desktop = kavrin::sim::Desktop::standard();
    JsonPreferencesFactory files(directory().toStdString(), [](auto) {});
    kavrin::AutostartLoginItem none{QString(), QStringLiteral("/usr/bin/kavrin")};
    AppSettings settings(AppSettings::Services{
        files, desktop->accessibility(), desktop->inputSourceService(), none, {}});
    for (int i = 0; i < kEach; ++i) settings.recordCorrection();
  };
  std::vector<std::thread> writers;
  for (int i = 0; i < 2; ++i) writers.emplace_back(writer);
  for (std::thread& thread : writers) thread.join();

  auto settings = make();
  EXPECT_EQ(settings->totalCorrections(), 2 * kEach);
  EXPECT_EQ(settings->correctionsToday(), 2 * kEach);
  // One more from this instance counts on top of both.
  settings->recordCorrection();
  EXPECT_EQ(settings->totalCorrections(), 2 * kEach + 1);
}

}  // namespace
