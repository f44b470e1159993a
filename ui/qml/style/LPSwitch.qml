// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import Kavrin.Ui

// A switch without a label, tinted green. It shows the store's value and reports a flip
// through `toggled(value)`; the store's change then redraws it (it keeps no state).
T.AbstractButton {
    id: control
    property bool on: false
    signal toggled(bool value)
    implicitWidth: 46
    implicitHeight: 28
    focusPolicy: Qt.StrongFocus
    // The role assistive technology is told; Qt 6.4's controls put their own in place of
    // `Accessible.role` once accessibility is active (see accessible_items.cpp).
    readonly property int kitRole: Accessible.CheckBox
    Accessible.role: Accessible.CheckBox
    // Qt 6.4's buttons report their own `checked` over `Accessible.checked` once
    // accessibility is active: the switch's state is the button's too.
    checked: on
    Accessible.checkable: true
    Accessible.checked: on
    onClicked: toggled(!on)
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()
    opacity: enabled ? 1 : 0.5

    background: Item {
        ContinuousShape {
            objectName: "switchTrack"
            anchors.fill: parent
            capsule: true
            color: control.on ? LPStyle.green : Qt.rgba(0.88, 0.87, 0.83, 1)
            strokeColor: LPStyle.ink
            strokeWidth: 2
        }
        ContinuousShape {
            x: control.on ? parent.width - width - 4 : 4
            y: 4
            width: parent.height - 8; height: width
            capsule: true
            color: LPStyle.white
            strokeColor: LPStyle.ink
            strokeWidth: 1.5
        }
        FocusRing { target: control; anchors.fill: parent; anchors.margins: -3; capsule: true }
    }
}
