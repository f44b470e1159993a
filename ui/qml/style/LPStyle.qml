// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick
import Kavrin.Ui

// The palette of the style kit (sRGB components) and its fonts.
QtObject {
    readonly property color paper: Qt.rgba(0.975, 0.965, 0.925, 1)
    readonly property color ink: Qt.rgba(0.055, 0.052, 0.047, 1)
    readonly property color white: Qt.rgba(1.0, 0.995, 0.975, 1)
    readonly property color yellow: Qt.rgba(1.0, 0.82, 0.08, 1)
    readonly property color pink: Qt.rgba(1.0, 0.32, 0.55, 1)
    readonly property color green: Qt.rgba(0.43, 0.82, 0.36, 1)
    readonly property color blue: Qt.rgba(0.34, 0.72, 0.93, 1)
    readonly property color muted: Qt.rgba(0.38, 0.37, 0.34, 1)
    // The accent of the mark inside the brand tile.
    readonly property color markBlue: Qt.rgba(0.18, 0.40, 0.96, 1)

    readonly property string font: StyleAssets.uiFamily
    readonly property string mono: StyleAssets.monoFamily
    readonly property string symbols: StyleAssets.symbolFamily

    // A palette colour by name ("pink", "yellow", ...), for rules that name colours.
    function named(name) {
        switch (name) {
        case "paper": return paper
        case "ink": return ink
        case "white": return white
        case "yellow": return yellow
        case "pink": return pink
        case "green": return green
        case "blue": return blue
        case "muted": return muted
        }
        return white
    }
}
