// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Kavrin.Ui

ColumnLayout {
    id: rules
    required property AppSettings settings
    required property DashboardModel dashboard
    property TextRequest selectApplication: null
    spacing: 18

    PersonalWordsModel { id: words; settings: rules.settings }

    PageHeader { title: qsTr("Личные правила"); subtitle: qsTr("Научите Kavrin вашим словам и исключениям.") }

    LanguageSelectionCard { settings: rules.settings; columns: 2; columnSpacing: 8; everyLanguage: true }

    LPCard {
        color: LPStyle.white
        spacing: 14
        LPSectionTitle { number: "01"; title: qsTr("Мои слова"); color: LPStyle.yellow }
        LPText {
            text: qsTr("Добавьте имена, рабочие термины и сленг. Одно слово на строку — Kavrin начнёт узнавать его при следующем вводе.")
            size: 10; weight: Font.Medium; color: LPStyle.muted; wrapMode: Text.Wrap; Layout.fillWidth: true
        }
        Repeater {
            model: words
            VocabularyEditor {
                objectName: "editor_" + model.code
                visible: model.shown
                title: model.title
                countText: model.countText
                text: model.text
                onEdited: value => words.setText(index, value)
            }
        }
    }

    LPCard {
        color: LPStyle.white
        spacing: 13
        LPSectionTitle { number: "02"; title: qsTr("Не исправлять в приложениях"); color: LPStyle.blue }
        LPText { text: qsTr("Выберите приложения, где Kavrin должен оставаться на паузе.")
                 size: 10; weight: Font.Medium; color: LPStyle.muted; wrapMode: Text.Wrap; Layout.fillWidth: true }
        LPButton { text: qsTr("Выбрать приложение…"); color: LPStyle.white; fullWidth: true
                   onClicked: rules.dashboard.chooseApplication(rules.selectApplication) }
        PlainButton {
            objectName: "advancedToggle"
            text: (rules.dashboard.showAdvancedAppID ? "▾ " : "▸ ") + qsTr("Добавить ID приложения вручную")
            size: 10; weight: Font.Bold; textColor: LPStyle.ink
            Accessible.name: qsTr("Добавить ID приложения вручную")
            onClicked: rules.dashboard.showAdvancedAppID = !rules.dashboard.showAdvancedAppID
        }
        ColumnLayout {
            visible: rules.dashboard.showAdvancedAppID
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 9
            Item {
                Layout.fillWidth: true
                implicitHeight: field.implicitHeight + 20
                ContinuousShape { anchors.fill: parent; radius: 8; color: LPStyle.paper; strokeColor: LPStyle.ink; strokeWidth: 2 }
                TextField {
                    id: field
                    objectName: "appIdField"
                    x: 10; width: parent.width - 20
                    anchors.verticalCenter: parent.verticalCenter
                    padding: 0
                    background: null
                    font.family: LPStyle.font; font.pixelSize: 12
                    color: LPStyle.ink
                    placeholderText: qsTr("Например org.gnome.TextEditor")
                    placeholderTextColor: LPStyle.muted
                    text: rules.dashboard.newAppID
                    onTextEdited: rules.dashboard.newAppID = text
                    onAccepted: rules.dashboard.addNewAppID()
                    Accessible.name: qsTr("ID приложения")
                }
            }
            LPButton { objectName: "addAppIdButton"; text: qsTr("Добавить ID приложения"); color: LPStyle.yellow; fullWidth: true
                       enabled: rules.dashboard.canAddAppID
                       onClicked: rules.dashboard.addNewAppID() }
        }
        Repeater {
            model: rules.settings.excludedAppIDs
            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    spacing: 0
                    Layout.fillWidth: true
                    LPText { text: rules.dashboard.applicationName(modelData); size: 11; weight: Font.Bold }
                    LPText { text: modelData; size: 9; mono: true; color: LPStyle.muted; elide: Text.ElideMiddle; Layout.fillWidth: true }
                }
                PlainButton {
                    symbol: "cancel"; size: 14; textColor: LPStyle.ink
                    Accessible.name: qsTr("Убрать %1").arg(rules.dashboard.applicationName(modelData))
                    onClicked: rules.settings.removeExcludedApp(modelData)
                }
            }
        }
    }

    LPCard {
        color: LPStyle.white
        spacing: 13
        LPSectionTitle { number: "03"; title: qsTr("Отклик после исправления"); color: LPStyle.green }
        RowToggle { title: qsTr("Проигрывать звук"); size: 11; on: rules.settings.soundEnabled
                    switchName: "playSoundSwitch"
                    onToggled: value => rules.settings.soundEnabled = value }
        RowLayout {
            Layout.fillWidth: true
            LPText { text: qsTr("Звук"); size: 11; weight: Font.Bold; Layout.fillWidth: true }
            LPPicker {
                id: sound
                objectName: "soundPicker"
                Layout.preferredWidth: 130
                fill: LPStyle.paper; size: 12
                model: ["Pop", "Tink", "Glass", "Ping"]
                currentIndex: Math.max(0, model.indexOf(rules.settings.soundName))
                enabled: rules.settings.soundEnabled
                Accessible.name: qsTr("Звук")
                onActivated: index => rules.settings.soundName = model[index]
            }
        }
    }

    LPCard {
        objectName: "shortcutsCard"
        color: LPStyle.white
        spacing: 13
        LPSectionTitle { number: "04"; title: qsTr("Горячие клавиши"); color: LPStyle.pink }
        Repeater {
            model: [
                { key: "Pause",
                  text: qsTr("Отменяет последнее исправление и запоминает слово. Если отменять нечего — переводит слово перед курсором в другую раскладку.") },
                { key: "Shift+Pause",
                  text: qsTr("Переводит выделенный текст в другую раскладку.")
                        + (rules.settings.selectionShortcutAvailable ? ""
                           : "\n" + qsTr("Сейчас Shift+Pause занято другой программой: назначьте свою комбинацию на команду kavrin --convert-selection в настройках клавиатуры.")) }
            ]
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Item {
                    implicitWidth: 84; implicitHeight: 24  // one column for both keys
                    Layout.alignment: Qt.AlignTop
                    ContinuousShape { anchors.fill: parent; radius: 7; color: LPStyle.paper; strokeColor: LPStyle.ink; strokeWidth: 1.25 }
                    LPText { id: keyName; anchors.centerIn: parent; text: modelData.key; size: 9; weight: Font.Bold; mono: true }
                }
                LPText { objectName: "shortcutText_" + index
                         text: modelData.text; size: 10; weight: Font.Medium; color: LPStyle.muted; wrapMode: Text.Wrap
                         Layout.fillWidth: true; topPadding: 4 }
            }
        }
        RowToggle { title: qsTr("Запоминать слово при отмене"); size: 11; on: rules.settings.learnFromUndo
                    switchName: "learnFromUndoSwitch"
                    onToggled: value => rules.settings.learnFromUndo = value }
    }
}
