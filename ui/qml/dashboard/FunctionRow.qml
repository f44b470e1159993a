// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

// A symbol in a 28-wide column, then the title over a wrapping detail line. Laid out by
// anchors, so the wrapped detail's height is known as soon as the width is.
Item {
    id: row
    property string title
    property string detail
    property string icon
    Layout.fillWidth: true
    implicitWidth: 28 + 11 + Math.max(titleText.implicitWidth, detailText.implicitWidth)
    implicitHeight: Math.max(symbol.implicitHeight, texts.implicitHeight)
    Symbol { id: symbol; name: row.icon; size: 15; font.bold: true; width: 28; horizontalAlignment: Text.AlignHCenter
             anchors.verticalCenter: parent.verticalCenter }
    Column {
        id: texts
        anchors.left: symbol.right
        anchors.leftMargin: 11
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        LPText { id: titleText; width: parent.width; text: row.title; size: 12; weight: Font.Bold; wrapMode: Text.Wrap }
        LPText { id: detailText; width: parent.width; text: row.detail; size: 9; weight: Font.Medium; color: LPStyle.muted
                 wrapMode: Text.Wrap }
    }
}
