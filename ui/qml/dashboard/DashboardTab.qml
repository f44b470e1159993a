// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kavrin.Ui

T.AbstractButton {
    id: tab
    property string symbol
    property bool selected: false
    Layout.fillWidth: true
    Layout.preferredWidth: 1
    implicitHeight: 34
    focusPolicy: Qt.StrongFocus
    // The role assistive technology is told; Qt 6.4's controls put their own in place of
    // `Accessible.role` once accessibility is active (see accessible_items.cpp).
    readonly property int kitRole: Accessible.PageTab
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selected: selected
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    background: Item {
        ContinuousShape {
            objectName: "tabFace"
            anchors.fill: parent; radius: 8
            color: tab.selected ? LPStyle.yellow : "transparent"
            strokeColor: tab.selected ? LPStyle.ink : "transparent"
            strokeWidth: 2
        }
        FocusRing { target: tab; anchors.fill: parent; anchors.margins: 3; radius: 6 }
    }
    contentItem: Item {
        RowLayout {
            anchors.centerIn: parent
            spacing: 5
            Symbol { name: tab.symbol; size: 11 }
            LPText { text: tab.text; size: 11; weight: Font.Bold }
        }
    }
}
