// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/layout_service_provider.h"

#include <QCoreApplication>
#include <optional>
#include <utility>

#include "kavrin/core/layout_converter.h"

namespace kavrin {

// Replaces the clipboard's text with its LayoutConverter conversion and counts each success.
// convertLayout reads the clipboard and convertedText returns either the new text or nothing plus
// an optional error message. Only new text goes on to overwrite the clipboard, raise the count in
// the settings and play the sound.
LayoutServiceProvider::LayoutServiceProvider(AppSettings* settings,
                                             std::shared_ptr<SoundPlayer> sound, QObject* parent)
    : QObject(parent), settings_(settings), sound_(std::move(sound)) {}

std::optional<QString> LayoutServiceProvider::convertedText(const QString& text, QString* error) {
  if (text.isEmpty()) {
    if (error) *error = QCoreApplication::translate("LayoutServiceProvider", kNoTextMessage);
    return std::nullopt;
  }
  std::u16string original = text.toStdU16String();
  std::u16string converted = LayoutConverter::convert(original);
  // Text the converter leaves unchanged is reported as a failure, so the caller neither rewrites
  // the clipboard nor counts a conversion.
  if (converted == original) {
    if (error)
      *error = QCoreApplication::translate("LayoutServiceProvider", kNothingToConvertMessage);
    return std::nullopt;
  }
  return QString::fromStdU16String(converted);
}

void LayoutServiceProvider::convertLayout(Clipboard& clipboard, const QString& userData,
                                          QString* error) {
  (void)userData;
  std::optional<QString> text = clipboard.string();
  // A clipboard without a string becomes empty text and gets the same message as an empty one.
  std::optional<QString> converted = convertedText(text.value_or(QString()), error);
  if (!converted) return;
  clipboard.clearContents();
  clipboard.setString(*converted);
  countConversions(1);
}

void LayoutServiceProvider::countConversions(std::int64_t count) {
  AppSettings* settings = settings_.data();
  if (!settings || count <= 0) return;
  settings->recordCorrections(count);
  if (settings->soundEnabled() && sound_) sound_->play(settings->soundName());
}

}  // namespace kavrin
