// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/sound_player.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <utility>

namespace kavrin {

namespace {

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
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
  if (!plain.match(name).hasMatch()) return std::nullopt;
  for (const QString& directory : directories_) {
    QFileInfo file(QDir(directory).filePath(name + QStringLiteral(".wav")));
    if (file.isFile() && file.isReadable()) return file.absoluteFilePath();
  }
  return std::nullopt;
}

std::optional<QString> SystemSoundPlayer::playerProgram() {
  for (const char* program : {"pw-play", "paplay", "aplay"}) {
    QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
    if (!path.isEmpty()) return path;
  }
  return std::nullopt;
}

void SystemSoundPlayer::play(const QString& name) {
  std::optional<QString> file = soundFile(name);
  if (!file) return;
  std::optional<QString> program = playerProgram();
  if (!program) return;
  QProcess player;
  player.setProgram(*program);
  QStringList arguments;
  if (QFileInfo(*program).fileName() == QStringLiteral("aplay")) arguments << QStringLiteral("-q");
  arguments << *file;
  player.setArguments(arguments);
  player.setStandardInputFile(QProcess::nullDevice());
  player.setStandardOutputFile(QProcess::nullDevice());
  player.setStandardErrorFile(QProcess::nullDevice());
  // Detached: the sound plays on while the caller goes on; a player that cannot start
  // (no audio server, no device) simply plays nothing.
  player.startDetached();
}

}  // namespace kavrin
