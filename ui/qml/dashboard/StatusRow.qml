// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

// A prerequisite and its state: "ГОТОВО" on green, "НУЖНО" on pink.
RowLayout {
    id: row
    property string title
    property bool ready
    Layout.fillWidth: true
    Accessible.role: Accessible.StaticText
    Accessible.name: title + ": " + capsuleText.text
    LPText { text: row.title; size: 13; weight: Font.Bold; Layout.fillWidth: true }
    Item {
        implicitWidth: capsuleText.implicitWidth + 16
        implicitHeight: capsuleText.implicitHeight + 10
        ContinuousShape {
            objectName: "statusCapsule"
            anchors.fill: parent; capsule: true
            color: row.ready ? LPStyle.green : LPStyle.pink
            strokeColor: LPStyle.ink; strokeWidth: 1.5
        }
        LPText { id: capsuleText; anchors.centerIn: parent
                 text: row.ready ? qsTr("ГОТОВО") : qsTr("НУЖНО"); size: 9; weight: Font.Bold; mono: true }
    }
}
