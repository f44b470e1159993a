#include "store_items.h"

#include <QPainter>
#include <QPainterPath>
#include <string>

#include "kavrin/core/layout_converter.h"

namespace kavrin::preview {

void ConverterModel::setSettings(QObject* settings) {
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

void StatusIconSample::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing);
  // The icon is measured on an 18 × 18 grid with its origin at the bottom left.
  painter->scale(width() / 18.0, height() / 18.0);
  painter->translate(0, 18);
  painter->scale(1, -1);
  QPen pen(color_, 1.55);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  painter->drawRoundedRect(QRectF(1.8, 7, 9.2, 9.2), 2.3, 2.3);
  painter->drawRoundedRect(QRectF(7, 1.8, 9.2, 9.2), 2.3, 2.3);
  pen.setWidthF(2);
  pen.setCapStyle(Qt::RoundCap);
  painter->setPen(pen);
  painter->drawLine(QPointF(9, 6.5), QPointF(9, 11.5));
}

}  // namespace kavrin::preview
