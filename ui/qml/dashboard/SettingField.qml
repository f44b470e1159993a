// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Kavrin.Ui

// One line of text to set: its title above a field in the kit's outline. The value is
// handed on through `edited(text)` when the field is left or Enter is pressed, not at
// every key.
ColumnLayout {
    id: setting
    property string title
    property string text
    property string placeholder
    property alias fieldName: field.objectName
    signal edited(string text)
    spacing: 6
    Layout.fillWidth: true
    LPText { text: setting.title; size: 11; weight: Font.Bold; Layout.fillWidth: true; elide: Text.ElideRight }
    Item {
        Layout.fillWidth: true
        implicitHeight: 34
        ContinuousShape { anchors.fill: parent; radius: 8; color: LPStyle.paper; strokeColor: LPStyle.ink; strokeWidth: 1.5 }
        ContinuousShape { visible: field.activeFocus; anchors.fill: parent; anchors.margins: 3; radius: 6
                          color: "transparent"; strokeColor: LPStyle.markBlue; strokeWidth: 2 }
        TextField {
            id: field
            anchors.fill: parent
            leftPadding: 10; rightPadding: 10; topPadding: 0; bottomPadding: 0
            verticalAlignment: TextInput.AlignVCenter
            background: null
            font.family: LPStyle.mono; font.pixelSize: 11
            color: LPStyle.ink
            placeholderText: setting.placeholder
            placeholderTextColor: LPStyle.muted
            selectByMouse: true
            text: setting.text
            Accessible.name: setting.title
            onEditingFinished: if (text !== setting.text) setting.edited(text)
        }
    }
}
