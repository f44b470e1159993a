// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

// A card: the content padded 16 in a vertical stack on `color`, a continuous outline of
// radius 14, and a hard ink shadow 5 right and 5 down inside the card's own frame.
Item {
    id: card
    property color color: LPStyle.white
    property bool shadow: true
    property real spacing: 0
    property int alignment: Qt.AlignLeft
    default property alias content: column.data
    readonly property real extra: shadow ? 5 : 0

    Layout.fillWidth: true
    implicitWidth: column.implicitWidth + 32 + extra
    implicitHeight: column.implicitHeight + 32 + extra

    ContinuousShape {
        objectName: "cardShadow"
        visible: card.shadow
        x: 5; y: 5
        width: parent.width - card.extra; height: parent.height - card.extra
        radius: 14
        color: LPStyle.ink
    }
    ContinuousShape {
        objectName: "cardFace"
        width: parent.width - card.extra; height: parent.height - card.extra
        radius: 14
        color: card.color
        strokeColor: LPStyle.ink
        strokeWidth: 2
    }
    ColumnLayout {
        id: column
        x: 16; y: 16
        width: card.width - 32 - card.extra
        spacing: card.spacing
    }
}
