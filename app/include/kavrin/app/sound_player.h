// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kavrin {

// Plays the short sound that follows a correction. Playing never blocks the caller and
// never fails it: a name that finds no sound, or a machine without audio, plays nothing.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual void play(const QString& name) = 0;
};

// The sounds shipped with the program ("Pop", "Tink", "Glass", "Ping" as <name>.wav),
// handed to the desktop's own sound player (PipeWire, PulseAudio or ALSA), started
// directly and left to finish on its own.
class SystemSoundPlayer : public SoundPlayer {
 public:
  SystemSoundPlayer();
  // Looks for the sound files in these folders, in order.
  explicit SystemSoundPlayer(QStringList soundDirectories);

  void play(const QString& name) override;

  // The file of a sound, or nothing for an unknown name. Only plain names are looked
  // up, so a stored name can never point outside the sound folders.
  std::optional<QString> soundFile(const QString& name) const;
  // The first of the desktop's sound players that is installed, or nothing.
  static std::optional<QString> playerProgram();

  // Beside the installed executable (../share/kavrin/sounds), the data folders, and the
  // source tree for builds that are run in place.
  static QStringList defaultSoundDirectories();

 private:
  QStringList directories_;
};

}  // namespace kavrin
