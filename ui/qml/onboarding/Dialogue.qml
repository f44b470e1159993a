// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

// A line of the story's dialogue on a colour, with a speech symbol.
Item {
    id: dialogue
    property string text
    property color color: LPStyle.white
    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 24
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    ContinuousShape {
        anchors.fill: parent; radius: 12
        color: dialogue.color; strokeColor: LPStyle.ink; strokeWidth: 2
    }
    RowLayout {
        id: row
        x: 12; y: 12; width: parent.width - 24
        spacing: 8
        Symbol { name: "message"; size: 14 }
        LPText { text: dialogue.text; size: 11; weight: Font.Bold; wrapMode: Text.Wrap; Layout.fillWidth: true }
    }
}
