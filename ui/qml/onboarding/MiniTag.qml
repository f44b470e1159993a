// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

Item {
    id: tag
    property string text
    property color color: LPStyle.white
    Layout.fillWidth: true
    Layout.preferredWidth: 1
    implicitHeight: label.implicitHeight + 18
    ContinuousShape {
        anchors.fill: parent; radius: 9
        color: tag.color; strokeColor: LPStyle.ink; strokeWidth: 2
    }
    LPText {
        id: label
        anchors.centerIn: parent
        text: tag.text; size: 8; weight: Font.Bold; mono: true
    }
}
