// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

// A numbered section title: the number in a coloured circle, then the title.
RowLayout {
    property string number
    property string title
    property color color: LPStyle.yellow
    spacing: 9

    Item {
        implicitWidth: 28; implicitHeight: 28
        Layout.alignment: Qt.AlignVCenter
        ContinuousShape {
            anchors.fill: parent; capsule: true
            color: parent.parent.color; strokeColor: LPStyle.ink; strokeWidth: 2
        }
        LPText {
            anchors.centerIn: parent
            text: number; size: 10; weight: Font.Bold; mono: true
        }
    }
    LPText {
        text: title; size: 16; weight: Font.Bold
        Layout.alignment: Qt.AlignVCenter
        Accessible.role: Accessible.Heading
    }
}
