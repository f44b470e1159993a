// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "kavrin/app/app_settings.h"
#include "kavrin/app/clipboard.h"
#include "kavrin/app/sound_player.h"

namespace kavrin {

// Converts the selected text of any application between the Russian and the English
// layout, in the direction the text itself suggests. The desktop integration hands it a
// clipboard holding the selection; on success the clipboard holds the converted text.
class LayoutServiceProvider : public QObject {
  Q_OBJECT

 public:
  // The settings are held weakly: once they are gone, conversions still work but are
  // neither counted nor followed by a sound.
  LayoutServiceProvider(AppSettings* settings, std::shared_ptr<SoundPlayer> sound,
                        QObject* parent = nullptr);

  static constexpr const char* kNoTextMessage =
      QT_TRANSLATE_NOOP("LayoutServiceProvider", "Сначала выделите текст.");
  static constexpr const char* kNothingToConvertMessage =
      QT_TRANSLATE_NOOP("LayoutServiceProvider", "В выделении нет русских или английских букв.");

  // Failure is reported through `error` (when given) and leaves the clipboard untouched.
  void convertLayout(Clipboard& clipboard, const QString& userData, QString* error);

  // The conversion alone: no clipboard, no count, no sound; safe on any thread. None,
  // with the message for the user in `error`, when there is nothing to convert.
  static std::optional<QString> convertedText(const QString& text, QString* error);
  // Counts `count` conversions made elsewhere (one sound for them all).
  void countConversions(std::int64_t count);

 private:
  QPointer<AppSettings> settings_;
  std::shared_ptr<SoundPlayer> sound_;
};

}  // namespace kavrin
