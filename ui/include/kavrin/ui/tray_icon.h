// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

namespace kavrin {

// The tray item's picture: two overlapping rounded squares with a short vertical stroke
// in their middle, on an 18 × 18 point canvas.
namespace TrayIcon {

// The picture stroked in `ink` at `scale` pixels per point (18 × 18 points).
QImage make(const QColor& ink, qreal scale = 1.0);
// The tray icon at the usual tray sizes: dark strokes for a light panel, light strokes
// for a dark one.
QIcon icon(bool darkPanel);
}  // namespace TrayIcon

}  // namespace kavrin
