// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kavrin.Ui

// One language of the selection card: its code chip, its own name and a check mark.
T.AbstractButton {
    id: row
    property string code
    property string name
    property bool selected: false
    implicitHeight: 38
    implicitWidth: content.implicitWidth + 16
    focusPolicy: Qt.StrongFocus
    // The role assistive technology is told; Qt 6.4's controls put their own in place of
    // `Accessible.role` once accessibility is active (see accessible_items.cpp).
    readonly property int kitRole: Accessible.CheckBox
    Accessible.role: Accessible.CheckBox
    Accessible.name: name
    checked: selected  // what assistive technology reads (see LPSwitch)
    Accessible.checkable: true
    Accessible.checked: selected
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    background: Item {
        ContinuousShape {
            objectName: "rowFace"
            anchors.fill: parent; radius: 9
            color: row.selected ? Qt.rgba(LPStyle.green.r, LPStyle.green.g, LPStyle.green.b, 0.45) : LPStyle.paper
            strokeColor: LPStyle.ink; strokeWidth: 1.5
        }
        FocusRing { target: row; anchors.fill: parent; anchors.margins: 3; radius: 7 }
    }
    contentItem: Item {
        RowLayout {
            id: content
            x: 8; width: row.width - 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Item {
                implicitWidth: 29; implicitHeight: 24
                ContinuousShape {
                    anchors.fill: parent; radius: 7
                    color: row.selected ? LPStyle.yellow : LPStyle.paper
                    strokeColor: LPStyle.ink; strokeWidth: 1.5
                }
                LPText { anchors.centerIn: parent; text: row.code; size: 9; weight: Font.Bold; mono: true }
            }
            LPText { text: row.name; size: 11; weight: Font.Bold }
            Item { Layout.fillWidth: true }
            Symbol { name: row.selected ? "check_circle" : "radio_button_unchecked"; size: 12 }
        }
    }
}
