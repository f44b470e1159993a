// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

ColumnLayout {
    id: profile
    required property AppSettings settings
    required property DashboardModel dashboard
    property ViewAction requestAccess: null
    property ViewAction showOnboarding: null
    spacing: 18

    PageHeader { title: qsTr("Мой Kavrin"); subtitle: qsTr("Ваши итоги, состояние системы и подсказки.") }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        CounterBox { value: profile.settings.totalCorrections; label: qsTr("исправлений всего")
                     color: LPStyle.yellow; valueSize: 21; labelWeight: Font.Bold; padding: 13 }
        CounterBox { objectName: "daysBox"; value: profile.settings.daysActive; label: profile.dashboard.dayLabel
                     color: LPStyle.blue; valueSize: 21; labelWeight: Font.Bold; padding: 13 }
    }

    LPCard {
        color: LPStyle.white
        spacing: 0
        LPText { text: qsTr("СОСТОЯНИЕ СИСТЕМЫ"); size: 9; weight: Font.Bold; mono: true; tracking: 1; Layout.bottomMargin: 12 }
        StatusRow { objectName: "accessRow"; title: qsTr("Универсальный доступ"); ready: profile.settings.accessibilityGranted }
        Divider { Layout.topMargin: 12; Layout.bottomMargin: 12 }
        StatusRow { title: profile.settings.selectedLanguageSummary
                    ready: profile.settings.layoutsReady && profile.settings.missingLayoutSummary === "" }
        Divider { Layout.topMargin: 12; Layout.bottomMargin: 12 }
        StatusRow { title: qsTr("Фоновая работа"); ready: profile.settings.monitorRunning }
        Divider { Layout.topMargin: 12; Layout.bottomMargin: 12 }
        RowToggle {
            title: qsTr("Запускать при входе в систему")
            detail: qsTr("Значок всегда будет на панели задач")
            on: profile.settings.launchAtLogin
            switchName: "launchSwitch"
            onToggled: value => profile.settings.setLaunchAtLogin(value)
        }
    }

    LPCard {
        objectName: "assistantCard"
        color: LPStyle.white
        spacing: 10
        LPText { text: qsTr("ПРОВЕРКА И ПЕРЕВОД"); size: 9; weight: Font.Bold; mono: true; tracking: 1 }
        LPPicker {
            objectName: "assistantEnginePicker"
            Layout.fillWidth: true
            model: [qsTr("Программа запуска и модель в папке"), qsTr("Сервер модели на этом компьютере")]
            currentIndex: profile.settings.assistantUsesServer ? 1 : 0
            Accessible.name: qsTr("Чем проверять и переводить")
            onActivated: index => profile.settings.assistantUsesServer = index === 1
        }
        LPText {
            objectName: "assistantDirectoryText"
            visible: !profile.settings.assistantUsesServer
            text: qsTr("Программа запуска runtime/llama-completion и модель Qwen3-4B-Instruct-2507-Q4_K_M.gguf — в папке %1.")
                  .arg(profile.settings.assistantDirectory)
            size: 10; weight: Font.Medium; color: LPStyle.muted; wrapMode: Text.Wrap; Layout.fillWidth: true
        }
        SettingField {
            visible: profile.settings.assistantUsesServer
            title: qsTr("Адрес сервера")
            fieldName: "serverAddressField"
            text: profile.settings.assistantServerAddress
            placeholder: "http://127.0.0.1:8080"
            onEdited: text => profile.settings.assistantServerAddress = text
        }
        SettingField {
            visible: profile.settings.assistantUsesServer
            title: qsTr("Модель (для Ollama)")
            fieldName: "serverModelField"
            text: profile.settings.assistantServerModel
            placeholder: "qwen3:4b"
            onEdited: text => profile.settings.assistantServerModel = text
        }
        LPText {
            visible: profile.settings.assistantUsesServer
            text: qsTr("Подойдут llama-server и Ollama. Только на этом компьютере: localhost, 127.0.0.1 или ::1.")
            size: 10; weight: Font.Medium; color: LPStyle.muted; wrapMode: Text.Wrap; Layout.fillWidth: true
        }
    }

    LPButton {
        visible: !profile.settings.accessibilityGranted
        text: qsTr("Разрешить доступ"); color: LPStyle.yellow; fullWidth: true
        onClicked: profile.requestAccess.trigger()
    }

    LPCard {
        color: LPStyle.yellow
        spacing: 11
        LPSectionTitle { number: "?"; title: qsTr("Как пользоваться"); color: LPStyle.white }
        InstructionRow { number: "1"; text: qsTr("Печатайте как обычно в любом текстовом поле.") }
        InstructionRow { number: "2"; text: qsTr("Нажмите пробел или Enter — неверная раскладка исправится.") }
        InstructionRow { number: "3"; text: qsTr("Управляйте работой через значок на панели задач.") }
    }

    LPButton {
        text: qsTr("Показать инструкцию сначала"); color: LPStyle.white; fullWidth: true
        onClicked: profile.showOnboarding.trigger()
    }

    LPText {
        text: qsTr("Kavrin живёт на панели рядом с часами. Закройте окна — исправление продолжит работать.")
        size: 11; weight: Font.Medium; color: LPStyle.muted; wrapMode: Text.Wrap; Layout.fillWidth: true
    }

    LPText {
        visible: profile.settings.autostartError !== ""
        text: profile.settings.autostartError
        size: 10; weight: Font.Medium; color: LPStyle.pink; wrapMode: Text.Wrap; Layout.fillWidth: true
    }
}
