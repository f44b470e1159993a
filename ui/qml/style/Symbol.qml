// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kavrin.Ui

// One symbol of the icon table, by its description name ("search").
Text {
    property string name
    property real size: 13
    text: StyleAssets.symbol(name)
    font.family: LPStyle.symbols
    font.pixelSize: Math.round(size * 1.15)
    color: LPStyle.ink
    Accessible.ignored: true
}
