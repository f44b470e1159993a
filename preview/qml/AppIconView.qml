// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kavrin.Ui

// The application icon: the mark in ink with its blue accent on paper, inside an area of
// 470 / 1024 of the side. Drawn at any square size (the icon sizes of the desktop).
Rectangle {
    id: icon
    implicitWidth: 1024
    implicitHeight: 1024
    color: LPStyle.paper

    KavrinMark {
        objectName: "mark"
        width: icon.width * 470 / 1024; height: width
        anchors.centerIn: parent
        color: LPStyle.ink
        accent: LPStyle.markBlue
    }
}
