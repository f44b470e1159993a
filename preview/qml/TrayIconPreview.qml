// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kavrin.Preview

// The tray's status icon at its real size, 18 × 18, on a dark and on a light panel.
Item {
    implicitWidth: 180
    implicitHeight: 64

    Row {
        anchors.fill: parent
        Rectangle {
            objectName: "darkPanel"
            width: parent.width / 2; height: parent.height
            color: Qt.rgba(0.13, 0.13, 0.14, 1)
            StatusIconSample { width: 18; height: 18; anchors.centerIn: parent; color: Qt.rgba(0.96, 0.96, 0.96, 1) }
        }
        Rectangle {
            objectName: "lightPanel"
            width: parent.width / 2; height: parent.height
            color: Qt.rgba(0.88, 0.88, 0.88, 1)
            StatusIconSample { width: 18; height: 18; anchors.centerIn: parent; color: Qt.rgba(0.07, 0.07, 0.07, 1) }
        }
    }
}
