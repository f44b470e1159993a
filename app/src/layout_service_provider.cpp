#include "kavrin/app/layout_service_provider.h"

#include <optional>
#include <utility>

#include "kavrin/core/layout_converter.h"

namespace kavrin {

LayoutServiceProvider::LayoutServiceProvider(AppSettings* settings,
                                             std::shared_ptr<SoundPlayer> sound, QObject* parent)
    : QObject(parent), settings_(settings), sound_(std::move(sound)) {}

void LayoutServiceProvider::convertLayout(Clipboard& clipboard, const QString& userData,
                                          QString* error) {
  (void)userData;
  std::optional<QString> text = clipboard.string();
  if (!text || text->isEmpty()) {
    if (error) *error = QString::fromUtf8(kNoTextMessage);
    return;
  }
  std::u16string original = text->toStdU16String();
  std::u16string converted = LayoutConverter::convert(original);
  if (converted == original) {
    if (error) *error = QString::fromUtf8(kNothingToConvertMessage);
    return;
  }
  clipboard.clearContents();
  clipboard.setString(QString::fromStdU16String(converted));

  AppSettings* settings = settings_.data();
  if (!settings) return;
  settings->recordCorrection();
  if (settings->soundEnabled() && sound_) sound_->play(settings->soundName());
}

}  // namespace kavrin
