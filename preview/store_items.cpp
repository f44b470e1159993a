// SPDX-License-Identifier: GPL-3.0-or-later
#include "store_items.h"

#include <QPainter>
#include <string>

#include "kavrin/core/layout_converter.h"
#include "kavrin/ui/tray_icon.h"

namespace kavrin::preview {

void ConverterModel::setSettings(QObject* settings) {
  // The cast gives null for an object of another type, so passing one clears the settings.
  auto* store = qobject_cast<AppSettings*>(settings);
  if (store == settings_) return;
  settings_ = store;
  emit settingsChanged();
}

void ConverterModel::setInput(const QString& input) {
  if (input == input_) return;
  input_ = input;
  emit inputChanged();
}

void ConverterModel::convert() {
  const std::u16string converted = LayoutConverter::convert(std::u16string_view(
      reinterpret_cast<const char16_t*>(input_.utf16()), static_cast<std::size_t>(input_.size())));
  const QString result(reinterpret_cast<const QChar*>(converted.data()),
                       static_cast<qsizetype>(converted.size()));
  if (result != output_) {
    output_ = result;
    emit outputChanged();
  }
  // Compared with the input, not the previous output: converting the same text twice leaves the
  // output unchanged but records a second correction. Text that converts to itself records none.
  if (result != input_ && settings_) settings_->recordCorrection();
}

StatusIconSample::StatusIconSample(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void StatusIconSample::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  emit colorChanged();
  update();
}

// The scale comes from the width alone, so an item 36 wide asks for the picture at scale 2; it is
// then fitted to the item's full rectangle.
void StatusIconSample::paint(QPainter* painter) {
  // The tray's own picture, at the item's scale.
  painter->drawImage(QRectF(0, 0, width(), height()), TrayIcon::make(color_, width() / 18.0));
}

}  // namespace kavrin::preview
