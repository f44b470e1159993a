// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

RowLayout {
    property string title
    property string detail
    property string icon
    spacing: 11
    Layout.fillWidth: true
    Symbol { name: icon; size: 15; font.bold: true; Layout.preferredWidth: 28; horizontalAlignment: Text.AlignHCenter }
    ColumnLayout {
        spacing: 2
        Layout.fillWidth: true
        LPText { text: title; size: 12; weight: Font.Bold }
        LPText { text: detail; size: 9; weight: Font.Medium; color: LPStyle.muted; wrapMode: Text.Wrap; Layout.fillWidth: true }
    }
}
