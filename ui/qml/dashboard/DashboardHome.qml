// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

ColumnLayout {
    id: home
    required property AppSettings settings
    required property DashboardModel dashboard
    property ViewAction openTextAssistant: null
    property ViewAction requestAccess: null
    spacing: 18

    PageHeader { title: qsTr("Главная"); subtitle: qsTr("Всё важное о работе Kavrin сейчас.") }

    LPButton {
        visible: home.openTextAssistant !== null
        text: qsTr("Проверить или перевести текст"); symbol: "manage_search"
        color: LPStyle.yellow; fullWidth: true
        onClicked: home.openTextAssistant.trigger()
    }

    LPCard {
        objectName: "setupCard"
        visible: home.dashboard.showsSetupCard
        color: LPStyle.pink
        spacing: 10
        RowLayout {
            spacing: 6
            Symbol { name: "warning"; size: 14 }
            LPText { text: qsTr("Нужно закончить настройку"); size: 14; weight: Font.Bold }
        }
        LPText {
            objectName: "setupText"
            text: home.dashboard.setupText; size: 10; weight: Font.Medium
            wrapMode: Text.Wrap; Layout.fillWidth: true
        }
        LPButton {
            visible: home.dashboard.setupReason === 1
            text: qsTr("Разрешить доступ"); color: LPStyle.white; fullWidth: true
            onClicked: home.requestAccess.trigger()
        }
    }

    LPCard {
        objectName: "desktopCard"
        visible: home.dashboard.showsDesktopCard
        color: LPStyle.white
        spacing: 10
        LPText {
            objectName: "layoutSwitchText"
            visible: text.length > 0
            text: home.dashboard.layoutSwitchText; size: 10; weight: Font.Medium
            wrapMode: Text.Wrap; Layout.fillWidth: true
        }
        LPButton {
            objectName: "enableExtensionButton"
            visible: home.dashboard.canEnableLayoutExtension
            text: qsTr("Включить расширение для GNOME Shell"); color: LPStyle.yellow; fullWidth: true
            onClicked: home.dashboard.enableLayoutExtension()
        }
        LPText {
            objectName: "inputMethodText"
            visible: text.length > 0
            text: home.dashboard.inputMethodText; size: 10; weight: Font.Medium
            wrapMode: Text.Wrap; Layout.fillWidth: true
        }
        LPButton {
            objectName: "addInputSourceButton"
            visible: home.dashboard.canAddInputSource
            text: qsTr("Добавить Kavrin в источники ввода"); color: LPStyle.white; fullWidth: true
            onClicked: home.dashboard.addInputSource()
        }
    }

    LPCard {
        objectName: "settingsIssueCard"
        visible: home.settings.settingsIssue !== ""
        color: LPStyle.pink
        spacing: 10
        RowLayout {
            spacing: 6
            Symbol { name: "exclamationmark.triangle.fill"; size: 14 }
            LPText { text: qsTr("Настройки не сохраняются"); size: 14; weight: Font.Bold }
        }
        LPText {
            objectName: "settingsIssueText"
            text: home.settings.settingsIssue; size: 10; weight: Font.Medium
            wrapMode: Text.Wrap; Layout.fillWidth: true
        }
    }

    LPCard {
        objectName: "statusCard"
        color: home.settings.enabled ? LPStyle.yellow : LPStyle.white
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            ColumnLayout {
                spacing: 4
                Layout.fillWidth: true
                LPText { objectName: "statusTitle"; text: home.dashboard.statusTitle; size: 18; weight: Font.Bold
                         wrapMode: Text.Wrap; Layout.fillWidth: true }
                LPText { text: home.dashboard.statusSubtitle; size: 10; weight: Font.Medium; color: LPStyle.muted
                         wrapMode: Text.Wrap; Layout.fillWidth: true }
                LPText { objectName: "missingLayoutText"
                         visible: home.settings.layoutsReady && home.settings.missingLayoutSummary !== ""
                         text: qsTr("Нет раскладки %1: исправляем между остальными языками. Добавьте её в настройках клавиатуры.")
                               .arg(home.settings.missingLayoutSummary)
                         size: 10; weight: Font.DemiBold; wrapMode: Text.Wrap; Layout.fillWidth: true }
            }
            LPSwitch {
                objectName: "enabledSwitch"
                on: home.settings.enabled
                Accessible.name: home.dashboard.statusTitle
                onToggled: value => home.settings.enabled = value
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        CounterBox { value: home.settings.correctionsToday; label: qsTr("исправлено сегодня")
                     color: LPStyle.white; valueSize: 21; labelWeight: Font.Bold; padding: 13 }
        CounterBox { value: home.settings.totalCorrections; label: qsTr("исправлено всего")
                     color: LPStyle.blue; valueSize: 21; labelWeight: Font.Bold; padding: 13 }
    }

    LPCard {
        color: LPStyle.white
        spacing: 13
        LPText { text: qsTr("ЧТО УМЕЕТ ПРИЛОЖЕНИЕ"); size: 9; weight: Font.Bold; mono: true; tracking: 1 }
        FunctionRow { icon: "swap_horiz"; title: qsTr("Исправляет раскладку"); detail: "ghbdtn → привет" }
        Divider {}
        FunctionRow { icon: "verified_user"; title: qsTr("Не трогает сомнительные слова")
                      detail: qsTr("Замена только при уверенном совпадении") }
        Divider {}
        FunctionRow { icon: "search"; title: qsTr("Открывает быстрый поиск")
                      objectName: "searchFunction"
                      detail: home.settings.searchShortcutAvailable
                              ? qsTr("Нажмите Alt+Пробел в любом приложении")
                              : qsTr("Alt+Пробел сейчас занято другой программой: назначьте свою комбинацию на команду kavrin --quick-search в настройках клавиатуры.") }
    }

    LPCard {
        color: LPStyle.white
        RowToggle { title: qsTr("Звук после исправления"); on: home.settings.soundEnabled; switchName: "soundSwitch"
                    onToggled: value => home.settings.soundEnabled = value }
        Divider { Layout.topMargin: 12; Layout.bottomMargin: 12 }
        RowToggle { title: qsTr("Быстрый поиск · Alt+Пробел"); on: home.settings.searchEnabled; switchName: "searchSwitch"
                    onToggled: value => home.settings.searchEnabled = value }
    }
}
