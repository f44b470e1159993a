// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/layout_service_provider.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

#include "kavrin/app/autostart.h"
#include "kavrin/sim/desktop.h"
#include "kavrin/sim/memory_preferences.h"

using kavrin::AppSettings;
using kavrin::LayoutServiceProvider;
using kavrin::MemoryClipboard;

namespace {

// Checks the service that converts selected text between keyboard layouts, using an in-memory
// clipboard and a simulated desktop. The fixture's convert hands a MemoryClipboard to the
// provider, which replaces its text, counts the correction in AppSettings and plays a sound if the
// settings ask for one. This class records the names of the sounds it is asked to play, so tests
// can also prove silence. One last test uses the real system clipboard through Qt's offscreen
// platform.
class RecordingSound : public kavrin::SoundPlayer {
 public:
  void play(const QString& name) override { played << name; }
  QStringList played;
};

// Fills the login service slot that AppSettings requires without touching the user's session: it
// is off, and both changes report success.
class NoAutostart : public kavrin::AutostartService {
 public:
  bool isEnabled() const override { return false; }
  std::optional<QString> registerItem() override { return std::nullopt; }
  std::optional<QString> unregisterItem() override { return std::nullopt; }
};

class LayoutServiceProviderTest : public ::testing::Test {
 protected:
  LayoutServiceProviderTest()
      : desktop(kavrin::sim::Desktop::standard()),
        settings(std::make_unique<AppSettings>(
            AppSettings::Services{prefs, desktop->accessibility(), desktop->layouts(), login, {}})),
        sound(std::make_shared<RecordingSound>()),
        provider(settings.get(), sound) {}

  // Runs the service on `text`; answers the error message, empty on success.
  QString convert(MemoryClipboard& board) {
    QString error;
    provider.convertLayout(board, QString(), &error);
    return error;
  }

  // The order of these members matters. They are built from top to bottom, and settings uses
  // prefs, desktop and login, while provider uses settings and sound. Destruction runs in reverse,
  // so the users go first.
  kavrin::sim::MemoryPreferencesFactory prefs;
  std::unique_ptr<kavrin::sim::Desktop> desktop;
  NoAutostart login;
  std::unique_ptr<AppSettings> settings;
  std::shared_ptr<RecordingSound> sound;
  LayoutServiceProvider provider;
};

TEST_F(LayoutServiceProviderTest, SelectionIsConvertedBackAndForthAndCounted) {
  MemoryClipboard board(QStringLiteral("ghbdtn, rfr ltkf?"));
  EXPECT_EQ(convert(board), QString());
  EXPECT_EQ(board.string(), QStringLiteral("привет, как дела?"));
  EXPECT_EQ(settings->correctionsToday(), 1);
  // The direction follows from the text itself: now that the clipboard holds Cyrillic, the same
  // call turns it back into Latin. Both conversions count.
  EXPECT_EQ(convert(board), QString());
  EXPECT_EQ(board.string(), QStringLiteral("ghbdtn, rfr ltkf?"));
  EXPECT_EQ(settings->correctionsToday(), 2);
  EXPECT_EQ(settings->totalCorrections(), 2);
  EXPECT_TRUE(sound->played.isEmpty());  // sound is off by default
}

TEST_F(LayoutServiceProviderTest, FailuresLeaveTheClipboardAndCountersAlone) {
  // A missing text and an empty one get the same message. Japanese characters are letters, but of
  // neither alphabet, so they are refused just like digits.
  struct Case {
    std::optional<QString> text;
    const char* message;
  } cases[] = {
      {std::nullopt, "Сначала выделите текст."},
      {QString(), "Сначала выделите текст."},
      {QStringLiteral("123 !? 4,5"), "В выделении нет русских или английских букв."},
      {QStringLiteral("日本語"), "В выделении нет русских или английских букв."},
  };
  for (const Case& c : cases) {
    MemoryClipboard board(c.text);
    EXPECT_EQ(convert(board), QString::fromUtf8(c.message));
    EXPECT_EQ(board.string(), c.text);
  }
  EXPECT_EQ(settings->correctionsToday(), 0);
  EXPECT_TRUE(sound->played.isEmpty());
  MemoryClipboard empty;
  provider.convertLayout(empty, QString(), nullptr);  // no error slot: still safe
}

TEST_F(LayoutServiceProviderTest, SoundFollowsTheSettings) {
  settings->setSoundEnabled(true);
  settings->setSoundName(QStringLiteral("Glass"));
  MemoryClipboard board(QStringLiteral("руддщ"));
  EXPECT_EQ(convert(board), QString());
  EXPECT_EQ(board.string(), QStringLiteral("hello"));
  EXPECT_EQ(sound->played, QStringList{QStringLiteral("Glass")});
}

TEST_F(LayoutServiceProviderTest, WithoutSettingsItConvertsButNeitherCountsNorPlays) {
  settings->setSoundEnabled(true);
  // The provider outlives the settings it was given. Sound was switched on just before, so silence
  // below comes from the missing settings and not from the default.
  settings.reset();
  MemoryClipboard board(QStringLiteral("ghbdtn"));
  EXPECT_EQ(convert(board), QString());
  EXPECT_EQ(board.string(), QStringLiteral("привет"));
  EXPECT_TRUE(sound->played.isEmpty());
}

TEST(SystemClipboardTest, ReadsAndWritesTheDesktopClipboard) {
  // Must be set before QGuiApplication is constructed, since the platform is chosen there;
  // offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "clipboard_test";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  kavrin::SystemClipboard board;
  board.setString(QStringLiteral("ghbdtn"));
  EXPECT_EQ(board.string(), QStringLiteral("ghbdtn"));
  board.clearContents();
  // A cleared clipboard may be reported as no text or as an empty one; value_or accepts both.
  EXPECT_EQ(board.string().value_or(QString()), QString());
}

}  // namespace
