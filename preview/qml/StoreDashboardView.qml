// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

// The one-page dashboard of the conversion-on-request edition.
Rectangle {
    id: root
    property AppSettings settings: null
    property ViewAction action: null
    readonly property bool ready: settings !== null && settings.enabled
    implicitWidth: 560
    implicitHeight: 620
    color: LPStyle.paper

    function run() { if (root.action) root.action.trigger() }

    ColumnLayout {
        x: 28; y: 24
        width: root.width - 56
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            LPBrand { compact: true }
            LPText { text: qsTr("Мой Kavrin"); size: 24; weight: Font.Bold; Layout.fillWidth: true }
            LPButton { objectName: "converterButton"; text: qsTr("Открыть конвертер")
                       symbol: "swap_horiz"; color: LPStyle.yellow; onClicked: root.run() }
        }
        LPCard {
            objectName: "serviceCard"
            color: root.ready ? LPStyle.green : LPStyle.white
            spacing: 5
            RowLayout {
                spacing: 8
                Symbol { name: root.ready ? "check_circle" : "warning"; size: 16 }
                LPText { text: root.ready ? qsTr("Служба готова") : qsTr("Служба на паузе"); size: 15; weight: Font.Bold }
            }
            LPText {
                text: qsTr("Для исправления по запросу Kavrin читает только выделенный текст, когда вы нажимаете Shift+Pause, через специальные возможности (AT-SPI) или буфер обмена; набор с клавиатуры при этом не отслеживается.")
                size: 11; weight: Font.Medium; wrapMode: Text.Wrap; Layout.fillWidth: true
            }
        }
        LPCard {
            spacing: 10
            LPText { text: qsTr("НАСТРОЙКИ"); size: 9; weight: Font.Bold; mono: true; tracking: 1 }
            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    spacing: 2; Layout.fillWidth: true
                    LPText { text: qsTr("Звук после исправления"); size: 13; weight: Font.Bold }
                    LPText { text: qsTr("Сигнал подтверждает успешную замену текста"); size: 10; color: LPStyle.muted
                             weight: Font.Medium; wrapMode: Text.Wrap; Layout.fillWidth: true }
                }
                LPSwitch { on: root.settings ? root.settings.soundEnabled : false
                           Accessible.name: qsTr("Звук после исправления")
                           onToggled: value => root.settings.soundEnabled = value }
            }
            Divider {}
            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    spacing: 2; Layout.fillWidth: true
                    LPText { text: qsTr("Запускать при входе в систему"); size: 13; weight: Font.Bold }
                    LPText { text: qsTr("Kavrin будет доступен на панели после входа"); size: 10; color: LPStyle.muted
                             weight: Font.Medium; wrapMode: Text.Wrap; Layout.fillWidth: true }
                }
                LPSwitch { on: root.settings ? root.settings.launchAtLogin : false
                           Accessible.name: qsTr("Запускать при входе в систему")
                           onToggled: value => root.settings.setLaunchAtLogin(value) }
            }
        }
        LPCard {
            color: LPStyle.white
            spacing: 10
            LPText { text: qsTr("КАК ИСПРАВИТЬ ТЕКСТ"); size: 9; weight: Font.Bold; mono: true; tracking: 1 }
            InstructionRow { number: "1"; text: qsTr("Выделите текст в любом приложении") }
            InstructionRow { number: "2"; text: qsTr("Нажмите Shift+Pause") }
            InstructionRow { number: "3"; text: qsTr("Текст заменится на месте, в нужной раскладке") }
        }
        PlainButton { text: qsTr("Показать инструкцию сначала"); onClicked: root.run() }
    }
}
