// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

// A title (and an optional detail line under it) and a switch at the right edge, bound to
// one Boolean of the store. The row is laid out by anchors, not by a row layout: the
// label's wrapped height follows its width at once, so the row never reports less height
// than it draws, whenever the width becomes known.
Item {
    id: row
    property string title
    property string detail
    property bool on
    property real size: 13
    property alias switchName: toggle.objectName
    property alias switchEnabled: toggle.enabled
    signal toggled(bool value)
    Layout.fillWidth: true
    implicitWidth: Math.max(label.implicitWidth, note.implicitWidth) + 12 + toggle.implicitWidth
    implicitHeight: Math.max(labels.implicitHeight, toggle.implicitHeight)

    Column {
        id: labels
        anchors.left: parent.left
        anchors.right: toggle.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        LPText { id: label; width: parent.width; text: row.title; size: row.size; weight: Font.Bold; wrapMode: Text.Wrap }
        LPText { id: note; width: parent.width; visible: row.detail !== ""; text: row.detail
                 size: 10; weight: Font.Medium; color: LPStyle.muted; wrapMode: Text.Wrap }
    }
    LPSwitch {
        id: toggle
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        on: row.on
        Accessible.name: row.title
        onToggled: value => row.toggled(value)
    }
}
