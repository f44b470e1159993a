// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

// A story picture on a coloured plate with two circles, cut to continuous corners of
// radius 22, outlined 3 and with a hard shadow 7 right and 7 down. Without a picture the
// mood's symbol is shown instead.
Item {
    id: artwork
    property string mood: "disappointed"
    property color accent: LPStyle.yellow
    property real artHeight: 190
    // Looked up each time the artwork is built or its mood changes.
    readonly property url picture: StyleAssets.storyPicture(mood)

    Layout.fillWidth: true
    implicitHeight: artHeight + 7
    implicitWidth: 200
    Accessible.ignored: true

    ContinuousShape {
        x: 7; y: 7
        width: artwork.width - 7; height: artwork.artHeight
        radius: 22; color: LPStyle.ink
    }
    StoryPlate {
        objectName: "storyPlate"
        width: artwork.width - 7; height: artwork.artHeight
        accent: artwork.accent
        ink: LPStyle.ink
        circleColor: Qt.rgba(LPStyle.white.r, LPStyle.white.g, LPStyle.white.b, 0.85)
        spotColor: Qt.rgba(LPStyle.pink.r, LPStyle.pink.g, LPStyle.pink.b, 0.85)
        artworkHeight: artwork.artHeight
    }
    Image {
        id: image
        objectName: "storyPicture"
        x: 5; y: 5
        width: artwork.width - 7 - 10; height: artwork.artHeight - 10
        source: artwork.picture
        cache: false
        asynchronous: false
        smooth: true
        mipmap: true
        fillMode: Image.PreserveAspectFit
        visible: status === Image.Ready
    }
    Symbol {
        objectName: "storyFallback"
        visible: image.status !== Image.Ready
        anchors.centerIn: image
        name: ""
        text: StyleAssets.storyFallbackSymbol(artwork.mood)
        size: 64
    }
}
