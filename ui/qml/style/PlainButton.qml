// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import Kavrin.Ui

// An unstyled button: its label only (text or symbol), reachable with Tab.
T.AbstractButton {
    id: control
    property real size: 11
    property int weight: Font.DemiBold
    property color textColor: LPStyle.muted
    property string symbol: ""
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()
    implicitWidth: contentItem.implicitWidth
    implicitHeight: contentItem.implicitHeight
    contentItem: Text {
        text: control.symbol !== "" ? StyleAssets.symbol(control.symbol) : control.text
        font.family: control.symbol !== "" ? LPStyle.symbols : LPStyle.font
        font.pixelSize: control.symbol !== "" ? Math.round(control.size * 1.15) : control.size
        font.weight: control.weight
        color: control.textColor
        opacity: control.down ? 0.6 : 1
    }
    background: FocusRing { target: control; anchors.fill: parent; anchors.margins: -3; radius: 4 }
}
