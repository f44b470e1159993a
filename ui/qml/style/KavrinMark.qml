// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kavrin.Ui

// The mark: two overlapping rounded squares and a rounded bar, measured from the
// smaller side of the space it is given.
Item {
    id: mark
    property color color: LPStyle.ink
    property color accent: LPStyle.markBlue
    readonly property real s: Math.min(width, height)
    Accessible.ignored: true

    ContinuousShape {
        width: 0.62 * mark.s; height: width
        x: (mark.width - width) / 2 - 0.15 * mark.s; y: (mark.height - height) / 2 - 0.15 * mark.s
        radius: 0.14 * mark.s; color: mark.color
    }
    ContinuousShape {
        width: 0.62 * mark.s; height: width
        x: (mark.width - width) / 2 + 0.15 * mark.s; y: (mark.height - height) / 2 + 0.15 * mark.s
        radius: 0.14 * mark.s; color: mark.color
    }
    ContinuousShape {
        width: 0.38 * mark.s; height: 0.29 * mark.s
        x: (mark.width - width) / 2; y: (mark.height - height) / 2
        radius: 0.09 * mark.s; color: mark.accent
    }
}
