// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kavrin.Ui

// One slice of a drawing wider than a shot: the texture on paper with shapes in the mark
// blue and in white. The shapes are placed in the whole drawing (`worldWidth`), so a shape
// cut at one shot's edge goes on in the next shot of the series.
Rectangle {
    id: background
    property int index: 1
    property real worldWidth: 5 * 1440
    implicitWidth: 1440
    implicitHeight: 900
    color: LPStyle.paper
    clip: true

    readonly property color blue: Qt.rgba(0.18, 0.40, 0.96, 1)
    readonly property color whiteWash: Qt.rgba(LPStyle.white.r, LPStyle.white.g, LPStyle.white.b, 0.78)

    Image {
        anchors.fill: parent
        source: "qrc:/qt/qml/Kavrin/Ui/pictures/store-texture.png"
        fillMode: Image.Stretch
        smooth: true
        asynchronous: false
        cache: false
    }

    Item {
        objectName: "world"
        x: -(background.index - 1) * background.width
        width: background.worldWidth
        height: background.height
        // x, y, width, height, colour ("blue" or "white"), radius as a fraction of the side
        Repeater {
            model: [
                [-120, 640, 420, 420, "white", 0.5], [1180, -140, 380, 380, "blue", 0.5],
                [1320, 700, 300, 120, "white", 0.5], [2020, 720, 520, 520, "blue", 0.5],
                [2760, -180, 420, 420, "white", 0.5], [2700, 660, 260, 100, "blue", 0.5],
                [3420, 640, 360, 360, "white", 0.3], [4180, -120, 520, 320, "blue", 0.5],
                [4160, 760, 300, 300, "white", 0.5], [5000, 700, 420, 420, "blue", 0.5],
                [5620, -100, 340, 340, "white", 0.5], [6480, 620, 460, 460, "blue", 0.3]
            ]
            ContinuousShape {
                x: modelData[0]; y: modelData[1]
                width: modelData[2]; height: modelData[3]
                radius: Math.min(width, height) * modelData[5]
                color: modelData[4] === "blue" ? background.blue : background.whiteWash
                strokeColor: LPStyle.ink; strokeWidth: 3
                opacity: modelData[4] === "blue" ? 0.9 : 1
            }
        }
    }
}
