// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

ColumnLayout {
    property string title
    property string subtitle
    spacing: 5
    Layout.fillWidth: true
    LPText { text: title; size: 31; weight: Font.DemiBold; Accessible.role: Accessible.Heading; Accessible.name: text }
    LPText { text: subtitle; size: 12; weight: Font.Medium; color: LPStyle.muted; wrapMode: Text.Wrap; Layout.fillWidth: true }
}
