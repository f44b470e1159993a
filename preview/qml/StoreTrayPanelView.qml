// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

// The panel of the conversion-on-request edition: state, how to convert, counters and
// the two windows.
Rectangle {
    id: root
    property AppSettings settings: null
    property ViewAction action: null
    readonly property bool ready: settings !== null && settings.enabled
    implicitWidth: 360
    implicitHeight: 450
    color: LPStyle.paper

    function run() { if (root.action) root.action.trigger() }

    ColumnLayout {
        x: 18; y: 18
        width: root.width - 36
        spacing: 15

        RowLayout {
            Layout.fillWidth: true
            LPBrand { compact: true }
            Item { Layout.fillWidth: true }
            ContinuousShape {
                objectName: "statusDot"
                implicitWidth: 10; implicitHeight: 10
                capsule: true
                color: root.ready ? LPStyle.green : LPStyle.pink
                strokeColor: LPStyle.ink; strokeWidth: 1.5
            }
            LPText { text: root.ready ? qsTr("Готов") : qsTr("На паузе"); size: 11; weight: Font.Bold }
        }
        LPCard {
            objectName: "mainCard"
            color: root.ready ? LPStyle.yellow : LPStyle.white
            spacing: 6
            LPText { text: qsTr("Исправление по Shift+Pause"); size: 16; weight: Font.Bold }
            LPText { text: qsTr("Выделите текст и нажмите Shift+Pause — он заменится на месте.")
                     size: 11; weight: Font.Medium; color: LPStyle.muted; wrapMode: Text.Wrap
                     Layout.fillWidth: true }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 11
            CounterBox {
                value: root.settings ? root.settings.correctionsToday : 0
                label: qsTr("сегодня")
                color: Qt.rgba(LPStyle.white.r, LPStyle.white.g, LPStyle.white.b, 0.9)
            }
            CounterBox {
                value: root.settings ? root.settings.totalCorrections : 0
                label: qsTr("за всё время")
                color: Qt.rgba(LPStyle.blue.r, LPStyle.blue.g, LPStyle.blue.b, 0.9)
            }
        }
        LPButton {
            objectName: "converterButton"
            text: qsTr("Открыть конвертер"); symbol: "swap_horiz"
            color: LPStyle.yellow; fullWidth: true
            onClicked: root.run()
        }
        LPButton {
            objectName: "settingsButton"
            text: qsTr("Инструкции и настройки"); symbol: "tune"
            fullWidth: true
            onClicked: root.run()
        }
        RowLayout {
            Layout.fillWidth: true
            PlainButton { text: qsTr("Показать онбординг"); onClicked: root.run() }
            Item { Layout.fillWidth: true }
            PlainButton { text: qsTr("Завершить"); onClicked: root.run() }
        }
    }
}
