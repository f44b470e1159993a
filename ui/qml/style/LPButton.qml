// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kavrin.Ui

// The style kit's button: 44 high, padded 16, on `color` with a continuous outline of
// radius 12 and a hard shadow 4 right and 4 down; while pressed the face sinks 3 right and
// 3 down onto a shadow of 1. Full width, or as wide as its label.
T.AbstractButton {
    id: button
    property color color: LPStyle.white
    property bool fullWidth: false
    property string symbol: ""
    property bool labelFills: false

    Layout.fillWidth: fullWidth
    implicitWidth: label.implicitWidth + 32 + 4
    implicitHeight: 48
    focusPolicy: Qt.StrongFocus
    hoverEnabled: false
    Accessible.role: Accessible.Button
    Accessible.name: text
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()
    opacity: enabled ? 1 : 0.5

    background: Item {
        ContinuousShape {
            objectName: "buttonShadow"
            x: button.down ? 1 : 4; y: button.down ? 1 : 4
            width: button.width - 4; height: 44
            radius: 12
            color: LPStyle.ink
        }
        ContinuousShape {
            objectName: "buttonFace"
            x: button.down ? 3 : 0; y: button.down ? 3 : 0
            width: button.width - 4; height: 44
            radius: 12
            color: button.color
            strokeColor: LPStyle.ink
            strokeWidth: 2
        }
        FocusRing { target: button; x: button.down ? 3 : 0; y: button.down ? 3 : 0
                    width: button.width - 4; height: 44; radius: 12 }
    }
    contentItem: Item {
        RowLayout {
            id: label
            x: (button.down ? 3 : 0) + (button.labelFills ? 16 : (button.width - 4 - implicitWidth) / 2)
            y: (button.down ? 3 : 0) + (44 - height) / 2
            width: button.labelFills ? button.width - 4 - 32 : implicitWidth
            spacing: 7
            Symbol { visible: button.symbol !== ""; name: button.symbol; size: 13; font.bold: true }
            LPText {
                visible: button.text !== ""
                text: button.text; size: 13; weight: Font.Bold
                Layout.fillWidth: button.labelFills
            }
        }
    }
}
