// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

// One wide picture of the story series, 1440 × 900: counter, eyebrow, title and subtitle
// above a drawn window with one of the views, and a story character beside it.
Item {
    id: shot
    property AppSettings settings: null
    property int index: 1
    property string eyebrow
    property string title
    property string subtitle
    property string characterName: ""
    property string characterAccent: "yellow"
    property size windowSize: Qt.size(800, 600)
    property size contentSize: Qt.size(800, 558)
    property real contentScale: 1
    property url content
    implicitWidth: 1440
    implicitHeight: 900

    ContinuousStoreBackground { objectName: "background"; anchors.fill: parent; index: shot.index }

    ColumnLayout {
        id: heading
        anchors.horizontalCenter: parent.horizontalCenter
        y: 56
        spacing: 14
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 10
            Item {
                implicitWidth: counter.implicitWidth + 24; implicitHeight: 30
                ContinuousShape { anchors.fill: parent; capsule: true; color: LPStyle.white
                                  strokeColor: LPStyle.ink; strokeWidth: 2 }
                LPText { id: counter; anchors.centerIn: parent; mono: true; size: 14; weight: Font.Bold
                         text: (shot.index < 10 ? "0" : "") + shot.index + " / 05" }
            }
            Item {
                objectName: "eyebrow"
                implicitWidth: eyebrowText.implicitWidth + 24; implicitHeight: 30
                ContinuousShape { anchors.fill: parent; capsule: true; color: LPStyle.yellow
                                  strokeColor: LPStyle.ink; strokeWidth: 2 }
                LPText { id: eyebrowText; anchors.centerIn: parent; mono: true; size: 11; weight: Font.Bold
                         tracking: 1; text: shot.eyebrow }
            }
        }
        LPText { Layout.alignment: Qt.AlignHCenter; text: shot.title; size: 52; weight: Font.Bold }
        LPText { Layout.alignment: Qt.AlignHCenter; text: shot.subtitle; size: 20; weight: Font.Medium
                 color: LPStyle.muted }
    }

    Row {
        id: stage
        anchors.horizontalCenter: parent.horizontalCenter
        y: 286 + Math.max(0, (900 - 286 - 40 - height) / 2)
        spacing: 56
        StoryWindow {
            objectName: "window"
            width: shot.windowSize.width; height: shot.windowSize.height
            windowSize: shot.windowSize
            contentSize: shot.contentSize
            contentScale: shot.contentScale
            content: shot.content
            contentProperties: ({ settings: shot.settings })
        }
        StoryArtwork {
            objectName: "character"
            visible: shot.characterName !== ""
            width: visible ? 310 : 0; height: 310 + 7
            anchors.verticalCenter: parent.verticalCenter
            artHeight: 310
            mood: shot.characterName !== "" ? shot.characterName : "disappointed"
            accent: LPStyle.named(shot.characterAccent)
        }
    }
}
