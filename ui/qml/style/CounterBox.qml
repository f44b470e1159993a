// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

// A counter: the value over its label, on a colour, in a continuous rectangle of radius 11
// outlined 2 in ink.
Item {
    id: box
    property string value
    property string label
    property color color: LPStyle.white
    property real valueSize: 19
    property int labelWeight: Font.DemiBold
    property real padding: 12
    Layout.fillWidth: true
    Layout.preferredWidth: 1
    implicitHeight: column.implicitHeight + 2 * padding
    Accessible.role: Accessible.StaticText
    Accessible.name: value + " " + label

    ContinuousShape {
        anchors.fill: parent
        radius: 11
        color: box.color
        strokeColor: LPStyle.ink
        strokeWidth: 2
    }
    ColumnLayout {
        id: column
        x: box.padding; y: box.padding
        width: box.width - 2 * box.padding
        spacing: 3
        LPText { text: box.value; size: box.valueSize; weight: Font.Bold }
        LPText { text: box.label; size: 10; weight: box.labelWeight; color: LPStyle.muted }
    }
}
