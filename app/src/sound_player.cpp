// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/sound_player.h"

#include <canberra.h>
#include <unistd.h>

// Qt's `signals` keyword is a field name in GIO's headers.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <utility>

namespace kavrin {

namespace {

// readlink writes no terminating zero, so the length it returns bounds the string. A failed read
// gives an empty string, which the caller tests for.
QString executableDirectory() {
  char buffer[4096];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return QFileInfo(QString::fromLocal8Bit(buffer, n)).absolutePath();
}

}  // namespace

SystemSoundPlayer::SystemSoundPlayer() : SystemSoundPlayer(defaultSoundDirectories()) {}

SystemSoundPlayer::SystemSoundPlayer(QStringList soundDirectories)
    : directories_(std::move(soundDirectories)) {}

SystemSoundPlayer::~SystemSoundPlayer() {
  if (context_) ca_context_destroy(context_);
}

// The settings object is looked up once per process, but its value is read on each call. Without
// the schema or the key, sounds count as enabled.
bool SystemSoundPlayer::eventSoundsEnabled() {
  // Looked up first: GSettings aborts on a schema that is not installed.
  static GSettings* sound = []() -> GSettings* {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return nullptr;
    GSettingsSchema* schema =
        g_settings_schema_source_lookup(source, "org.gnome.desktop.sound", TRUE);
    if (!schema) return nullptr;
    const bool hasKey = g_settings_schema_has_key(schema, "event-sounds");
    g_settings_schema_unref(schema);
    return hasKey ? g_settings_new("org.gnome.desktop.sound") : nullptr;
  }();
  return !sound || g_settings_get_boolean(sound, "event-sounds");
}

// The order matters, since soundFile() takes the first match. A program at /opt/k/bin/kavrin looks
// in /opt/k/bin/../share/kavrin/sounds before the data directories.
QStringList SystemSoundPlayer::defaultSoundDirectories() {
  QStringList result;
  QString exe = executableDirectory();
  if (!exe.isEmpty()) result << QDir(exe).filePath(QStringLiteral("../share/kavrin/sounds"));
  for (const QString& data :
       QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    result << QDir(data).filePath(QStringLiteral("kavrin/sounds"));
  }
  return result;
}

std::optional<QString> SystemSoundPlayer::soundFile(const QString& name) const {
  // The name becomes part of a path, so it may hold no slash or dot: "Tink" passes, "../Tink"
  // gives nullopt.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
  if (!plain.match(name).hasMatch()) return std::nullopt;
  for (const QString& directory : directories_) {
    QFileInfo file(QDir(directory).filePath(name + QStringLiteral(".wav")));
    if (file.isFile() && file.isReadable()) return file.absoluteFilePath();
  }
  return std::nullopt;
}

void SystemSoundPlayer::play(const QString& name) {
  std::optional<QString> file = soundFile(name);
  if (!file || !eventSoundsEnabled()) return;
  // The context is created with the first sound that is really to be played. A failure is
  // remembered, so later calls return without trying again.
  if (!context_ && !contextFailed_) {
    contextFailed_ = ca_context_create(&context_) != CA_SUCCESS;
    if (!contextFailed_) {
      ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Kavrin", CA_PROP_APPLICATION_ID,
                              "app.kavrin.Kavrin", CA_PROP_APPLICATION_ICON_NAME,
                              "app.kavrin.Kavrin", nullptr);
    }
  }
  if (!context_) return;
  // Asynchronous: the call returns at once, and a machine without audio plays nothing.
  const QByteArray id = "kavrin-" + name.toUtf8();
  // The properties are name and value pairs closed by nullptr. The temporary from encodeName()
  // lives until the call has returned, which is long enough for its pointer.
  ca_context_play(context_, 0, CA_PROP_EVENT_ID, id.constData(), CA_PROP_MEDIA_FILENAME,
                  QFile::encodeName(*file).constData(), CA_PROP_EVENT_DESCRIPTION,
                  "Kavrin: a word was corrected", CA_PROP_CANBERRA_CACHE_CONTROL, "permanent",
                  nullptr);
}

}  // namespace kavrin
