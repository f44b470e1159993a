// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

// The language choice of the onboarding, with a title, for the story series.
Rectangle {
    id: root
    property AppSettings settings: null
    implicitWidth: 560
    implicitHeight: 500
    color: LPStyle.paper

    ColumnLayout {
        x: 28
        y: Math.max(28, (root.height - implicitHeight) / 2)
        width: root.width - 56
        spacing: 18
        LPText { text: qsTr("Выберите языки"); size: 28; weight: Font.Bold }
        Loader {
            Layout.fillWidth: true
            active: root.settings !== null
            sourceComponent: LanguageSelectionCard { settings: root.settings; columns: 2; columnSpacing: 8 }
        }
    }
}
