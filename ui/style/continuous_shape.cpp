// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/ui/continuous_shape.h"

#include <QPainter>
#include <algorithm>

namespace kavrin::ui {

namespace {

// How far along each edge a continuous corner reaches, in radii, and where its control
// points sit (from the corner) so that the curve's midpoint matches a circular corner.
constexpr qreal kReach = 1.528;
constexpr qreal kControl = 0.272;
// The same control distance for a plain circular quarter. The middle of a corner curve lies (reach
// + 3 * control) / 8 from each edge: (1 + 3 * 0.4477) / 8 = 0.293 for the circle and (1.528 + 3 *
// 0.272) / 8 = 0.293 for the eased corner.
constexpr qreal kCircleControl = 0.4477;

// Stores before it signals, so a handler of appearanceChanged already reads the new value. An
// equal value returns early and causes neither a signal nor a repaint.
template <typename T>
void assign(T& member, const T& value, ContinuousShape* shape) {
  if (member == value) return;
  member = value;
  emit shape->appearanceChanged();
  shape->update();
}

}  // namespace

ContinuousShape::ContinuousShape(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
  connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void ContinuousShape::setRadius(qreal radius) {
  assign(radius_, radius, this);
}
void ContinuousShape::setCapsule(bool capsule) {
  assign(capsule_, capsule, this);
}
void ContinuousShape::setColor(const QColor& color) {
  assign(color_, color, this);
}
void ContinuousShape::setStrokeColor(const QColor& color) {
  assign(strokeColor_, color, this);
}
void ContinuousShape::setStrokeWidth(qreal width) {
  assign(strokeWidth_, width, this);
}

// Builds the outline clockwise from the top left. An empty rectangle gives an empty path, which
// draws nothing; a radius of zero or less gives square corners.
QPainterPath ContinuousShape::path(const QRectF& rect, qreal radius) {
  QPainterPath p;
  if (rect.isEmpty()) return p;
  const qreal shorter = std::min(rect.width(), rect.height());
  radius = std::clamp(radius, 0.0, shorter / 2);
  if (radius <= 0) {
    p.addRect(rect);
    return p;
  }
  // Where the corner would reach past the middle of a side, shrink the easing so the
  // shape stays convex (capsules and small chips); at the limit the corner is a circular
  // quarter (control points 0.448 radii from the corner).
  const qreal reach = std::min(radius * kReach, shorter / 2);
  // Runs from 1 (full easing) to 0 (circular), since reach lies between radius and radius *
  // kReach. A 100 by 100 square with radius 20 reaches 30.56, so eased is 1 and control 5.44. A 40
  // by 40 square with radius 16 is cut to a reach of 20: eased is 0.47 and control about 5.83,
  // which still leaves the curve's middle 4.69 from both edges.
  const qreal eased = (reach / radius - 1) / (kReach - 1);
  const qreal control = radius * (kCircleControl + (kControl - kCircleControl) * eased);
  const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
  p.moveTo(l + reach, t);
  p.lineTo(r - reach, t);
  p.cubicTo(r - control, t, r, t + control, r, t + reach);
  p.lineTo(r, b - reach);
  p.cubicTo(r, b - control, r - control, b, r - reach, b);
  p.lineTo(l + reach, b);
  p.cubicTo(l + control, b, l, b - control, l, b - reach);
  p.lineTo(l, t + reach);
  p.cubicTo(l, t + control, l + control, t, l + reach, t);
  p.closeSubpath();
  return p;
}

void ContinuousShape::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing, true);
  const QRectF bounds(0, 0, width(), height());
  // A capsule ignores the set radius and takes half the shorter side.
  const qreal r = capsule_ ? std::min(width(), height()) / 2 : radius_;
  const bool stroked = strokeWidth_ > 0 && strokeColor_.alpha() > 0;
  if (color_.alpha() > 0) {
    // Under an outline the fill stops half way into the line, so no fill shows outside it.
    QRectF fillRect = stroked ? bounds.adjusted(strokeWidth_ / 2, strokeWidth_ / 2,
                                                -strokeWidth_ / 2, -strokeWidth_ / 2)
                              : bounds;
    painter->fillPath(path(fillRect, stroked ? r - strokeWidth_ / 2 : r), color_);
  }
  if (stroked) {
    const qreal half = strokeWidth_ / 2;
    // The pen is centred on its path, so moving the path in by half the width puts the line's
    // outer edge on the item's bounds. The radius shrinks by the same half: a 100 by 40 capsule
    // with a line of 2 goes from radius 20 to 19, half of the inset height of 38.
    QPen pen(strokeColor_, strokeWidth_);
    // Matters for square corners, which a QPen would bevel by default.
    pen.setJoinStyle(Qt::MiterJoin);
    painter->strokePath(path(bounds.adjusted(half, half, -half, -half), r - half), pen);
  }
}

StoryPlate::StoryPlate(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
  connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

#define KAVRIN_PLATE_SETTER(name, member)  \
  void StoryPlate::name(const QColor& c) { \
    if (member == c) return;               \
    member = c;                            \
    emit appearanceChanged();              \
    update();                              \
  }
KAVRIN_PLATE_SETTER(setAccent, accent_)
KAVRIN_PLATE_SETTER(setInk, ink_)
KAVRIN_PLATE_SETTER(setCircleColor, circle_)
KAVRIN_PLATE_SETTER(setSpotColor, spot_)
#undef KAVRIN_PLATE_SETTER

void StoryPlate::setArtworkHeight(qreal h) {
  // The comparison is relative, so a step between zero and another height counts as a change.
  if (qFuzzyCompare(h, height_)) return;
  height_ = h;
  emit appearanceChanged();
  update();
}

void StoryPlate::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing, true);
  constexpr qreal kRadius = 22, kLine = 3;
  const QRectF bounds(0, 0, width(), height());
  const QPainterPath plate = ContinuousShape::path(bounds, kRadius);
  painter->save();
  painter->setClipPath(plate);
  painter->fillPath(plate, accent_);
  // A height of zero or less means that the item's own height sets the scale.
  const qreal h = height_ > 0 ? height_ : height();
  const QPointF centre = bounds.center();
  auto circle = [&](qreal diameter, QPointF offset, const QColor& colour) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawEllipse(centre + offset, diameter / 2, diameter / 2);
  };
  // Sizes and offsets scale with h alone, so a wider plate keeps both circles at the same distance
  // from its centre. For h = 200 this one is 152 across, 66 left of the centre and 54 below it;
  // whatever passes the plate's edge is clipped.
  circle(0.76 * h, QPointF(-0.33 * h, 0.27 * h), circle_);
  circle(0.28 * h, QPointF(0.43 * h, -0.34 * h), spot_);
  // Drops the clip before the outline is stroked over the circles, so the line's soft outer edge
  // is not cut a second time.
  painter->restore();
  QPen pen(ink_, kLine);
  painter->strokePath(
      ContinuousShape::path(bounds.adjusted(kLine / 2, kLine / 2, -kLine / 2, -kLine / 2),
                            kRadius - kLine / 2),
      pen);
}

}  // namespace kavrin::ui
