// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

RowLayout {
    property string number
    property string text
    spacing: 10
    Layout.fillWidth: true
    Item {
        implicitWidth: 24; implicitHeight: 24
        Layout.alignment: Qt.AlignTop
        ContinuousShape { anchors.fill: parent; capsule: true; color: LPStyle.white; strokeColor: LPStyle.ink; strokeWidth: 2 }
        LPText { anchors.centerIn: parent; text: number; size: 9; weight: Font.Bold; mono: true }
    }
    LPText { text: parent.text; size: 11; weight: Font.Bold; wrapMode: Text.Wrap; Layout.fillWidth: true
             Layout.alignment: Qt.AlignTop; topPadding: 4 }
}
