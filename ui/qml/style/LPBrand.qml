// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

// The brand row: the yellow tile with the mark, then "Kavrin".
RowLayout {
    property bool compact: false
    spacing: 9
    Accessible.role: Accessible.StaticText
    Accessible.name: "Kavrin"

    Item {
        implicitWidth: compact ? 28 : 34
        implicitHeight: implicitWidth
        Layout.alignment: Qt.AlignVCenter
        ContinuousShape { anchors.fill: parent; radius: 8; color: LPStyle.yellow }
        KavrinMark {
            anchors.fill: parent
            anchors.margins: compact ? 5 : 6
            color: LPStyle.ink
            accent: LPStyle.markBlue
        }
    }
    LPText {
        text: "Kavrin"
        size: compact ? 15 : 18
        weight: Font.DemiBold
        Layout.alignment: Qt.AlignVCenter
    }
}
