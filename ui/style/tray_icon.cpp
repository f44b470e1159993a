// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/ui/tray_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kavrin::TrayIcon {

namespace {

// Side of the square the picture is described in, in units that make() scales to pixels.
constexpr qreal kSide = 18.0;

// A rectangle given with its origin at the bottom left, as the picture is described,
// in the painter's top-left coordinates.
QRectF fromBottomLeft(qreal x, qreal y, qreal width, qreal height) {
  // For the first square of make(), y = 18 - 7 - 9.2 = 1.8, so it lands at the top left; the
  // second gets y = 7 and lands at the bottom right.
  return QRectF(x, kSide - y - height, width, height);
}

}  // namespace

QImage make(const QColor& ink, qreal scale) {
  int pixels = qRound(kSide * scale);
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it must be cleared before drawing.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  painter.setBrush(Qt::NoBrush);

  QPen square(ink, 1.55);
  painter.setPen(square);
  painter.drawRoundedRect(fromBottomLeft(1.8, 7, 9.2, 9.2), 2.3, 2.3);
  painter.drawRoundedRect(fromBottomLeft(7, 1.8, 9.2, 9.2), 2.3, 2.3);

  QPen stroke(ink, 2.0);
  stroke.setCapStyle(Qt::RoundCap);
  painter.setPen(stroke);
  painter.drawLine(QPointF(9, kSide - 6.5), QPointF(9, kSide - 11.5));
  // Ends painting while the image is still here, before it is handed to the caller.
  painter.end();
  return image;
}

QIcon icon(bool darkPanel) {
  QColor ink = darkPanel ? QColor(Qt::white) : QColor(Qt::black);
  QIcon result;
  // Gives pixmaps of 18, 24, 36 and 54 pixels for QIcon to choose from.
  for (qreal scale : {1.0, 4.0 / 3.0, 2.0, 3.0})
    result.addPixmap(QPixmap::fromImage(make(ink, scale)));
  return result;
}

}  // namespace kavrin::TrayIcon
