// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Kavrin.Ui

// The quick-search panel, 420 × 190. Root view: qrc:/qt/qml/Kavrin/Ui/QuickSearchView.qml
//
// Required: submit (TextAction, called with the trimmed query), close (ViewAction, the
// close button and Escape). The host builds a fresh view for each opening, so the field
// starts empty and focused.
Rectangle {
    id: root
    required property TextAction submit
    required property ViewAction close

    implicitWidth: 420
    implicitHeight: 190
    color: LPStyle.paper
    focus: true
    Keys.onEscapePressed: root.close.trigger()

    QuickSearchModel { id: search; submit: root.submit }

    ColumnLayout {
        x: 22; y: 22
        width: root.width - 44
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            LPBrand { compact: true }
            Item { Layout.fillWidth: true }
            PlainButton {
                objectName: "closeButton"
                symbol: "close"; size: 14; weight: Font.Bold; textColor: LPStyle.ink
                Accessible.name: qsTr("Закрыть")
                onClicked: root.close.trigger()
            }
        }

        LPText { text: qsTr("Быстрый поиск"); size: 23; weight: Font.Bold; Accessible.role: Accessible.Heading; Accessible.name: text }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Item {
                Layout.fillWidth: true
                implicitHeight: 44
                Layout.alignment: Qt.AlignTop
                ContinuousShape { anchors.fill: parent; radius: 11; color: LPStyle.white; strokeColor: LPStyle.ink; strokeWidth: 2 }
                RowLayout {
                    x: 12; width: parent.width - 24
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 9
                    Symbol { name: "search"; size: 14; font.bold: true }
                    TextField {
                        id: field
                        objectName: "queryField"
                        Layout.fillWidth: true
                        padding: 0
                        background: null
                        focus: true
                        font.family: LPStyle.font; font.pixelSize: 14
                        color: LPStyle.ink
                        placeholderText: qsTr("Что найти?")
                        placeholderTextColor: LPStyle.muted
                        text: search.query
                        onTextEdited: search.query = text
                        onAccepted: search.send()
                        Keys.onEscapePressed: root.close.trigger()
                        Accessible.name: qsTr("Что найти?")
                        Component.onCompleted: forceActiveFocus()
                    }
                }
            }
            LPButton {
                objectName: "sendButton"
                symbol: "arrow_forward"
                color: LPStyle.yellow
                fullWidth: false
                enabled: search.canSend
                Accessible.name: qsTr("Найти")
                onClicked: search.send()
            }
        }

        LPText { text: qsTr("Enter — открыть запрос в Google"); size: 10; weight: Font.Medium; color: LPStyle.muted }
    }
}
