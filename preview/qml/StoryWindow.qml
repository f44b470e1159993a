// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kavrin.Ui

// A drawn window for the story series: a title bar 42 high with three window buttons
// and the title, a thin divider, and the content scaled inside on paper.
Item {
    id: frame
    property size windowSize: Qt.size(800, 600)
    property size contentSize: Qt.size(800, 558)
    property real contentScale: 1
    property url content
    property var contentProperties: ({})
    readonly property Item contentItem: loader.item
    implicitWidth: windowSize.width
    implicitHeight: windowSize.height

    ContinuousShape { x: 10; y: 10; width: frame.width; height: frame.height; radius: 16; color: LPStyle.ink }
    ContinuousShape {
        objectName: "windowFace"
        anchors.fill: parent
        radius: 16; color: LPStyle.paper
    }
    Item {
        anchors.fill: parent
        anchors.margins: 3
        clip: true
        Rectangle {
            objectName: "titleBar"
            width: parent.width; height: 42 - 3
            color: LPStyle.white
            Row {
                x: 16; anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Repeater {
                    model: [Qt.rgba(1, 0.37, 0.34, 1), Qt.rgba(1, 0.76, 0.22, 1), Qt.rgba(0.16, 0.79, 0.26, 1)]
                    ContinuousShape { width: 13; height: 13; capsule: true; color: modelData
                                      strokeColor: Qt.rgba(0, 0, 0, 0.18); strokeWidth: 1 }
                }
            }
            LPText { anchors.centerIn: parent; text: "Kavrin"; size: 13; weight: Font.DemiBold }
        }
        Rectangle {
            y: 42 - 3; width: parent.width; height: 1
            color: Qt.rgba(LPStyle.ink.r, LPStyle.ink.g, LPStyle.ink.b, 0.1)
        }
        Item {
            y: 42 - 3 + 1
            width: parent.width; height: parent.height - y
            Loader {
                id: loader
                width: frame.contentSize.width; height: frame.contentSize.height
                transformOrigin: Item.TopLeft
                scale: frame.contentScale
                x: (parent.width - width * scale) / 2
                Component.onCompleted: setSource(frame.content, frame.contentProperties)
            }
        }
    }
    ContinuousShape {
        anchors.fill: parent
        radius: 16; strokeColor: LPStyle.ink; strokeWidth: 3
    }
}
