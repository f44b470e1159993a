// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

// A title and a switch bound to one Boolean of the store.
RowLayout {
    property string title
    property bool on
    property real size: 13
    property alias switchName: toggle.objectName
    signal toggled(bool value)
    Layout.fillWidth: true
    LPText { text: title; size: parent.size; weight: Font.Bold; Layout.fillWidth: true; wrapMode: Text.Wrap }
    LPSwitch { id: toggle; on: parent.on; Accessible.name: parent.title; onToggled: value => parent.toggled(value) }
}
