// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Kavrin.Ui
import Kavrin.Preview

// The converter window: a text in, the same keys in the other layout out.
Rectangle {
    id: root
    property AppSettings settings: null
    property ViewAction close: null
    property alias input: converter.input
    readonly property alias output: converter.output
    implicitWidth: 520
    implicitHeight: 430
    color: LPStyle.paper

    function convert() { converter.convert() }

    ConverterModel { id: converter; settings: root.settings }

    ColumnLayout {
        x: 22; y: 20
        width: root.width - 44
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                spacing: 3
                Layout.fillWidth: true
                LPText { text: qsTr("Конвертер раскладки"); size: 20; weight: Font.Bold }
                LPText { text: qsTr("Вставьте текст — обработка останется на компьютере."); size: 11
                         weight: Font.Medium; color: LPStyle.muted }
            }
            PlainButton {
                objectName: "closeButton"
                symbol: "close"; text: ""
                Accessible.name: qsTr("Закрыть")
                onClicked: if (root.close) root.close.trigger()
            }
        }
        Item {
            Layout.fillWidth: true
            implicitHeight: 92
            ContinuousShape { anchors.fill: parent; radius: 12; color: LPStyle.white
                              strokeColor: LPStyle.ink; strokeWidth: 2 }
            TextArea {
                objectName: "inputEditor"
                anchors.fill: parent; anchors.margins: 6
                text: converter.input
                onTextChanged: converter.input = text
                font.family: LPStyle.mono; font.pixelSize: 16; font.weight: Font.Bold
                color: LPStyle.ink
                wrapMode: TextEdit.Wrap
                background: null
                Accessible.name: qsTr("Исходный текст")
            }
        }
        LPButton {
            objectName: "convertButton"
            text: qsTr("Исправить РУ ↔ EN"); symbol: "swap_horiz"
            color: LPStyle.yellow; fullWidth: true
            onClicked: converter.convert()
        }
        Item {
            Layout.fillWidth: true
            implicitHeight: 92
            ContinuousShape { objectName: "outputArea"; anchors.fill: parent; radius: 12; color: LPStyle.green
                              strokeColor: LPStyle.ink; strokeWidth: 2 }
            LPText {
                objectName: "outputText"
                x: 12; y: 12; width: parent.width - 24
                text: converter.output !== "" ? converter.output : qsTr("Результат появится здесь")
                color: converter.output !== "" ? LPStyle.ink : LPStyle.muted
                size: 16; weight: Font.Bold; mono: converter.output !== ""
                wrapMode: Text.Wrap
            }
        }
        LPButton {
            objectName: "copyButton"
            text: qsTr("Скопировать результат"); fullWidth: true
            enabled: converter.output !== ""
        }
    }
}
