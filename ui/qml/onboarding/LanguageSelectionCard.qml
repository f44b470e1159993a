// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

// The card with which the user picks the languages that take part in correction.
// Required: settings. `columns` and `columnSpacing` give the grid (two flexible columns
// 8 apart in the dashboard).
LPCard {
    id: card
    required property AppSettings settings
    property int columns: 2
    property real columnSpacing: 8
    // Every language Kavrin knows (the dashboard), or Russian and English (the onboarding).
    property bool everyLanguage: false
    color: LPStyle.white
    spacing: 13

    LanguageChoiceModel {
        id: languages
        settings: card.settings
        offer: card.everyLanguage ? LanguageChoiceModel.EveryLanguage : LanguageChoiceModel.RussianAndEnglish
    }

    ColumnLayout {
        spacing: 5
        LPText { text: qsTr("ЯЗЫКИ АВТОИСПРАВЛЕНИЯ"); size: 9; weight: Font.Bold; mono: true; tracking: 1
                 Accessible.role: Accessible.Heading; Accessible.name: text }
        LPText { text: qsTr("Выберите минимум два языка"); size: 11; weight: Font.Medium; color: LPStyle.muted }
    }
    GridLayout {
        Layout.fillWidth: true
        columns: card.columns
        columnSpacing: card.columnSpacing
        rowSpacing: 8
        Repeater {
            model: languages
            LanguageRow {
                objectName: "languageRow_" + model.code
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                code: model.label
                name: model.name
                selected: model.selected
                enabled: !model.locked
                onClicked: languages.toggle(index)
            }
        }
    }
    LPText {
        text: qsTr("Работает с English, Русским, Deutsch, Español, Français и Українською. Языки можно менять в любой момент.")
        size: 9; weight: Font.Medium; color: LPStyle.muted
        wrapMode: Text.Wrap; Layout.fillWidth: true
    }
}
