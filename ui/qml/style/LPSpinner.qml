// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kavrin.Ui

// The kit's "working" mark: an ink ring on paper with a yellow bead running round it.
Item {
    id: spinner
    property bool running: true
    implicitWidth: 22
    implicitHeight: 22
    visible: running
    Accessible.role: Accessible.Animation
    ContinuousShape { anchors.fill: parent; capsule: true; color: LPStyle.paper; strokeColor: LPStyle.ink; strokeWidth: 2 }
    Item {
        id: orbit
        anchors.fill: parent
        ContinuousShape {
            width: spinner.width * 0.38; height: width
            x: (spinner.width - width) / 2; y: 1
            capsule: true; color: LPStyle.yellow; strokeColor: LPStyle.ink; strokeWidth: 1.5
        }
        RotationAnimator on rotation {
            from: 0; to: 360; duration: 900; loops: Animation.Infinite
            running: spinner.running && spinner.visible
        }
    }
}
