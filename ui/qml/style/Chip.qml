// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import Kavrin.Ui

// A language or mode chip: the code in bold mono on a continuous rectangle of radius 7,
// outlined 2 when marked and 1.25 otherwise.
T.AbstractButton {
    id: chip
    property color fill: LPStyle.white
    property bool marked: false
    property real size: 9
    focusPolicy: Qt.StrongFocus
    // The role assistive technology is told; Qt 6.4's controls put their own in place of
    // `Accessible.role` once accessibility is active (see accessible_items.cpp).
    property int kitRole: Accessible.Button
    Accessible.role: kitRole
    Accessible.name: text
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()
    background: Item {
        ContinuousShape {
            objectName: "chipFace"
            anchors.fill: parent
            radius: 7
            color: chip.fill
            strokeColor: LPStyle.ink
            strokeWidth: chip.marked ? 2 : 1.25
        }
        FocusRing { target: chip; anchors.fill: parent; anchors.margins: 3; radius: 5 }
    }
    contentItem: LPText {
        text: chip.text; size: chip.size; weight: Font.Bold; mono: true
        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        opacity: chip.enabled ? 1 : 0.55
    }
}
