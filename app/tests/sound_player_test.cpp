// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/sound_player.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QFile>
#include <chrono>

using kavrin::SystemSoundPlayer;

namespace {

// The sounds come from the source tree, through a path fixed at compile time, so no installed copy
// is needed.
const QString kShipped = QStringLiteral(KAVRIN_SOURCE_DIR "/resources/sounds");

TEST(SystemSoundPlayerTest, TheFourOfferedSoundsAreShippedAsWaveFiles) {
  SystemSoundPlayer player({kShipped});
  for (const char* name : {"Pop", "Tink", "Glass", "Ping"}) {
    std::optional<QString> file = player.soundFile(QString::fromLatin1(name));
    ASSERT_TRUE(file.has_value()) << name;
    QFile wave(*file);
    ASSERT_TRUE(wave.open(QIODevice::ReadOnly));
    // A wave file begins with RIFF, four bytes of size and then WAVE, so twelve bytes settle the
    // format without decoding any audio.
    QByteArray header = wave.read(12);
    EXPECT_TRUE(header.startsWith("RIFF") && header.endsWith("WAVE")) << name;
  }
}

TEST(SystemSoundPlayerTest, NamesThatAreNotPlainFindNothing) {
  SystemSoundPlayer player({kShipped});
  // Pop is a shipped sound, so the variants of it here must fail because of their form, not
  // because the sound is absent.
  for (const char* name : {"", "Basso", "../sounds/Pop", "/etc/passwd", "Pop.wav", "Pop\n"}) {
    EXPECT_EQ(player.soundFile(QString::fromLatin1(name)), std::nullopt) << name;
  }
}

TEST(SystemSoundPlayerTest, PlayingNeverBlocksOrFails) {
  // Whether or not this machine has a sound player and a device, play() returns at once.
  SystemSoundPlayer player({kShipped});
  auto started = std::chrono::steady_clock::now();
  player.play(QStringLiteral("Pop"));
  player.play(QStringLiteral("Unknown"));
  // The bound is generous because it only has to tell a prompt return from waiting on a player;
  // the steady clock ignores changes to the system time.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(SystemSoundPlayerTest, TheDesktopsEventSoundSwitchIsFollowed) {
  // A private settings backend: the user's own settings are never read or written.
  ::setenv("GSETTINGS_BACKEND", "memory", 1);
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  GSettingsSchema* schema =
      source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.sound", TRUE) : nullptr;
  // g_settings_new() aborts the whole process when the schema is not installed, so the lookup
  // comes first and its absence skips the test.
  if (!schema) GTEST_SKIP() << "no org.gnome.desktop.sound schema here";
  g_settings_schema_unref(schema);
  GSettings* sound = g_settings_new("org.gnome.desktop.sound");
  EXPECT_TRUE(SystemSoundPlayer::eventSoundsEnabled());
  // eventSoundsEnabled() takes no settings object, so the change has to reach it through the
  // backend that both share in this process.
  g_settings_set_boolean(sound, "event-sounds", FALSE);
  EXPECT_FALSE(SystemSoundPlayer::eventSoundsEnabled());
  SystemSoundPlayer player({kShipped});
  player.play(QStringLiteral("Pop"));  // nothing at all
  g_settings_set_boolean(sound, "event-sounds", TRUE);
  EXPECT_TRUE(SystemSoundPlayer::eventSoundsEnabled());
  g_object_unref(sound);
}

}  // namespace
