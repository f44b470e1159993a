// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct ca_context;

namespace kavrin {

// Plays the short sound that follows a correction. Playing never blocks the caller and
// never fails it: a name that finds no sound, or a machine without audio, plays nothing.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual void play(const QString& name) = 0;
};

// The sounds shipped with the program ("Pop", "Tink", "Glass", "Ping" as <name>.wav),
// played through libcanberra: in the process, asynchronously, each sound cached by the
// sound server after its first use, and nothing at all while the desktop's event sounds
// are switched off (GNOME's org.gnome.desktop.sound event-sounds, where it is installed).
class SystemSoundPlayer : public SoundPlayer {
 public:
  SystemSoundPlayer();
  // Looks for the sound files in these folders, in order.
  explicit SystemSoundPlayer(QStringList soundDirectories);
  ~SystemSoundPlayer() override;
  SystemSoundPlayer(const SystemSoundPlayer&) = delete;
  SystemSoundPlayer& operator=(const SystemSoundPlayer&) = delete;

  void play(const QString& name) override;

  // Whether the desktop lets applications play event sounds (true where it says nothing).
  static bool eventSoundsEnabled();

  // The file of a sound, or nothing for an unknown name. Only plain names are looked
  // up, so a stored name can never point outside the sound folders.
  std::optional<QString> soundFile(const QString& name) const;

  // Beside the installed executable (../share/kavrin/sounds), the data folders, and the
  // source tree for builds that are run in place.
  static QStringList defaultSoundDirectories();

 private:
  QStringList directories_;
  ::ca_context* context_ = nullptr;  // made on the first sound
  bool contextFailed_ = false;
};

}  // namespace kavrin
