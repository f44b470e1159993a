// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kavrin.Ui

// Text in the style kit's UI family. `size` in points (one point is one pixel here);
// `weight` one of Font.Medium, Font.DemiBold, Font.Bold; `mono` for the monospaced family.
Text {
    property real size: 13
    property int weight: Font.Normal
    property bool mono: false
    property real tracking: 0
    color: LPStyle.ink
    font.family: mono ? LPStyle.mono : LPStyle.font
    font.pixelSize: size
    font.weight: weight
    font.letterSpacing: tracking
    textFormat: Text.PlainText
}
