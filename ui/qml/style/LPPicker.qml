// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import Kavrin.Ui

// A choice of one text from a list, in the kit's look: the current choice on `fill` in a
// continuous outline with a chevron, and a card-like popup of rows with a hard shadow.
// Up and Down change the choice; Space, Enter or a click open the list.
T.ComboBox {
    id: control
    property color fill: LPStyle.white
    property real size: 13
    focusPolicy: Qt.StrongFocus
    implicitWidth: 160
    implicitHeight: 34
    font.family: LPStyle.font
    font.pixelSize: size
    leftPadding: 10
    rightPadding: 30
    // Enter opens the list on its release, as Space does (the release of the key that
    // chose a row closes the list instead).
    Keys.onReleased: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && enabled && !popup.visible) {
            popup.open()
            event.accepted = true
        }
    }

    background: Item {
        opacity: control.enabled ? 1 : 0.5
        ContinuousShape { objectName: "pickerFace"; anchors.fill: parent; radius: 8; color: control.fill
                          strokeColor: LPStyle.ink; strokeWidth: 1.5 }
        FocusRing { target: control; anchors.fill: parent; anchors.margins: 3; radius: 6 }
    }
    contentItem: LPText {
        text: control.displayText
        size: control.size; weight: Font.DemiBold
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        opacity: control.enabled ? 1 : 0.5
    }
    indicator: Symbol {
        name: "expand_more"; size: 14
        x: control.width - width - 10
        anchors.verticalCenter: control.verticalCenter
        opacity: control.enabled ? 1 : 0.5
    }

    delegate: T.ItemDelegate {
        id: row
        required property int index
        required property var modelData
        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: 30
        leftPadding: 10; rightPadding: 10
        highlighted: control.highlightedIndex === index
        text: modelData
        Accessible.name: text
        contentItem: LPText {
            text: row.text; size: control.size
            weight: control.currentIndex === row.index ? Font.Bold : Font.Medium
            verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight
        }
        background: ContinuousShape {
            radius: 6
            color: row.highlighted ? LPStyle.yellow : "transparent"
        }
    }

    popup: T.Popup {
        y: control.height + 4
        width: control.width
        implicitHeight: Math.min(contentItem.implicitHeight + 12 + 4, 240)
        padding: 6
        bottomPadding: 10
        rightPadding: 10
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.delegateModel
            currentIndex: control.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
        }
        background: Item {
            ContinuousShape { x: 4; y: 4; width: parent.width - 4; height: parent.height - 4; radius: 10; color: LPStyle.ink }
            ContinuousShape { width: parent.width - 4; height: parent.height - 4; radius: 10; color: LPStyle.white
                              strokeColor: LPStyle.ink; strokeWidth: 2 }
        }
    }
}
