// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: Qt.rgba(LPStyle.ink.r, LPStyle.ink.g, LPStyle.ink.b, 0.16)
}
