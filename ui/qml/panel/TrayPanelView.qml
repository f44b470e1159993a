// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

// The tray panel. Root view: qrc:/qt/qml/Kavrin/Ui/TrayPanelView.qml
//
// Required: settings (the application's AppSettings), requestAccess, openSearch,
// openDashboard, openOnboarding, quit (ViewAction each). Optional: openTextAssistant
// (ViewAction); without it the assistant button is not shown and the panel is 515 high.
// Everything shown is read from the store; nothing is kept here.
Rectangle {
    id: root
    required property AppSettings settings
    required property ViewAction requestAccess
    required property ViewAction openSearch
    required property ViewAction openDashboard
    required property ViewAction openOnboarding
    required property ViewAction quit
    property ViewAction openTextAssistant: null

    implicitWidth: 360
    implicitHeight: openTextAssistant ? 560 : 515
    color: LPStyle.paper
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Kavrin")

    TrayPanelModel { id: panel; settings: root.settings }
    LanguageChoiceModel { id: languages; settings: root.settings }
    // The current-mode chips: one per selected language.
    LanguageChoiceModel { id: modes; settings: root.settings; offer: LanguageChoiceModel.SelectedLanguages }

    ColumnLayout {
        x: 18; y: 18
        width: root.width - 36
        spacing: 15

        // 1. Header
        RowLayout {
            Layout.fillWidth: true
            LPBrand { compact: true }
            Item { Layout.fillWidth: true }
            ContinuousShape {
                objectName: "statusDot"
                implicitWidth: 10; implicitHeight: 10
                capsule: true
                color: panel.working ? LPStyle.green : LPStyle.pink
                strokeColor: LPStyle.ink; strokeWidth: 1.5
            }
            LPText {
                objectName: "statusText"
                text: panel.statusText; size: 11; weight: Font.Bold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        // 2. Main card
        LPCard {
            objectName: "mainCard"
            color: root.settings.enabled ? LPStyle.yellow : LPStyle.white
            spacing: 11
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                ColumnLayout {
                    spacing: 3
                    Layout.fillWidth: true
                    LPText { text: panel.title; size: 16; weight: Font.Bold }
                    LPText {
                        text: panel.summaryLine; size: 11; weight: Font.Medium; color: LPStyle.muted
                        elide: Text.ElideRight; Layout.fillWidth: true
                    }
                }
                LPSwitch {
                    objectName: "enabledSwitch"
                    on: root.settings.enabled
                    Accessible.name: panel.title
                    onToggled: value => root.settings.enabled = value
                }
            }
            Divider {}
            LPText { text: qsTr("АКТИВНЫЕ ЯЗЫКИ"); size: 8; weight: Font.Bold; mono: true; tracking: 0.8 }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: languages
                    Chip {
                        objectName: "languageChip_" + model.code
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: 27
                        text: model.label
                        size: 9
                        marked: model.selected
                        fill: model.selected ? LPStyle.green : LPStyle.white
                        enabled: !model.locked
                        kitRole: Accessible.CheckBox
                        checked: model.selected  // what assistive technology reads
                        Accessible.name: model.name
                        Accessible.checkable: true
                        Accessible.checked: model.selected
                        onClicked: languages.toggle(index)
                    }
                }
            }
            Divider {}
            RowLayout {
                Layout.fillWidth: true
                LPText { text: qsTr("ТЕКУЩИЙ РЕЖИМ"); size: 8; weight: Font.Bold; mono: true; tracking: 0.8 }
                Item { Layout.fillWidth: true }
                Repeater {
                    model: modes
                    Chip {
                        objectName: "modeChip_" + model.code
                        implicitWidth: 42; implicitHeight: 25
                        text: model.label
                        size: 10
                        marked: model.active
                        fill: model.active ? LPStyle.yellow : LPStyle.white
                        kitRole: Accessible.RadioButton
                        checked: model.active
                        Accessible.name: qsTr("Режим: %1").arg(model.name)
                        Accessible.checkable: true
                        Accessible.checked: model.active
                        onClicked: modes.activate(index)
                    }
                }
            }
        }

        // 3. Counters
        RowLayout {
            Layout.fillWidth: true
            spacing: 11
            CounterBox {
                value: root.settings.correctionsToday
                label: qsTr("сегодня")
                color: Qt.rgba(LPStyle.white.r, LPStyle.white.g, LPStyle.white.b, 0.9)
            }
            CounterBox {
                value: root.settings.totalCorrections
                label: qsTr("за всё время")
                color: Qt.rgba(LPStyle.blue.r, LPStyle.blue.g, LPStyle.blue.b, 0.9)
            }
        }

        // 4. Permission or issue
        LPButton {
            objectName: "permissionButton"
            visible: panel.showsPermissionButton
            text: qsTr("Включить универсальный доступ")
            color: LPStyle.yellow
            fullWidth: true
            onClicked: root.requestAccess.trigger()
        }
        LPText {
            objectName: "issueText"
            visible: panel.issueText !== ""
            text: panel.issueText
            size: 10; weight: Font.DemiBold; color: LPStyle.pink
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        // 5. Search and settings
        RowLayout {
            Layout.fillWidth: true
            spacing: 11
            LPButton {
                objectName: "searchButton"
                text: qsTr("Поиск"); symbol: "search"
                fullWidth: true; Layout.preferredWidth: 1
                onClicked: root.openSearch.trigger()
            }
            LPButton {
                objectName: "settingsButton"
                text: qsTr("Настройки"); symbol: "tune"
                fullWidth: true; Layout.preferredWidth: 1
                onClicked: root.openDashboard.trigger()
            }
        }

        // 6. Text assistant
        LPButton {
            objectName: "assistantButton"
            visible: root.openTextAssistant !== null
            text: qsTr("Проверить или перевести текст"); symbol: "manage_search"
            color: LPStyle.yellow; fullWidth: true
            onClicked: root.openTextAssistant.trigger()
        }

        // 7. Footer
        RowLayout {
            Layout.fillWidth: true
            PlainButton {
                objectName: "onboardingButton"
                text: qsTr("Настроить заново")
                onClicked: root.openOnboarding.trigger()
            }
            Item { Layout.fillWidth: true }
            PlainButton {
                objectName: "quitButton"
                text: qsTr("Завершить")
                onClicked: root.quit.trigger()
            }
        }
    }
}
