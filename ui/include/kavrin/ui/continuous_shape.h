// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>

namespace kavrin::ui {

// A rounded rectangle with continuous (squircle) corners, filled and outlined. Every
// rounded surface of the style kit is one of these; a hard shadow is a second one behind,
// offset. The outline lies inside the item's bounds.
class ContinuousShape : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY appearanceChanged)
  // A capsule: the radius is half the shorter side (the radius is then ignored).
  Q_PROPERTY(bool capsule READ capsule WRITE setCapsule NOTIFY appearanceChanged)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
  Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY appearanceChanged)
  Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY appearanceChanged)
 public:
  explicit ContinuousShape(QQuickItem* parent = nullptr);

  qreal radius() const { return radius_; }
  void setRadius(qreal radius);
  bool capsule() const { return capsule_; }
  void setCapsule(bool capsule);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  QColor strokeColor() const { return strokeColor_; }
  void setStrokeColor(const QColor& color);
  qreal strokeWidth() const { return strokeWidth_; }
  void setStrokeWidth(qreal width);

  void paint(QPainter* painter) override;

  // The outline of a continuous rounded rectangle: each corner starts about 1.53 radii
  // from the corner and bends through one cubic curve whose midpoint lies where a circular
  // corner's would, so the curvature eases in instead of jumping as an arc does.
  static QPainterPath path(const QRectF& rect, qreal radius);

 signals:
  void appearanceChanged();

 private:
  qreal radius_ = 0;
  bool capsule_ = false;
  QColor color_ = Qt::transparent;
  QColor strokeColor_ = Qt::transparent;
  qreal strokeWidth_ = 0;
};

// The plate under a story picture: the accent-coloured continuous rectangle with its
// two decorative circles, cut to the plate's corners, and the thick outline.
class StoryPlate : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY appearanceChanged)
  Q_PROPERTY(QColor ink READ ink WRITE setInk NOTIFY appearanceChanged)
  Q_PROPERTY(QColor circleColor READ circleColor WRITE setCircleColor NOTIFY appearanceChanged)
  Q_PROPERTY(QColor spotColor READ spotColor WRITE setSpotColor NOTIFY appearanceChanged)
  // The artwork's height, from which the circles are measured.
  Q_PROPERTY(qreal artworkHeight READ artworkHeight WRITE setArtworkHeight NOTIFY appearanceChanged)
 public:
  explicit StoryPlate(QQuickItem* parent = nullptr);

  QColor accent() const { return accent_; }
  void setAccent(const QColor& c);
  QColor ink() const { return ink_; }
  void setInk(const QColor& c);
  QColor circleColor() const { return circle_; }
  void setCircleColor(const QColor& c);
  QColor spotColor() const { return spot_; }
  void setSpotColor(const QColor& c);
  qreal artworkHeight() const { return height_; }
  void setArtworkHeight(qreal h);

  void paint(QPainter* painter) override;

 signals:
  void appearanceChanged();

 private:
  QColor accent_, ink_, circle_, spot_;
  qreal height_ = 0;
};

}  // namespace kavrin::ui
