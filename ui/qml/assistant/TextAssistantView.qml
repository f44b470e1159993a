// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Kavrin.Ui

// Proofreading and translation, at least 520 × 470.
// Root view: qrc:/qt/qml/Kavrin/Ui/TextAssistantView.qml
//
// No required properties: the view keeps its whole state in its own model (`model`),
// which talks to the local model (the runner, or the model server that `settings`
// names) and the clipboard. Keep the window (and this view) for the application's life
// so the text and the last answer survive a reopening.
Rectangle {
    id: root
    readonly property alias model: assistant
    property AppSettings settings: null
    implicitWidth: 600
    implicitHeight: 520
    color: LPStyle.paper

    TextAssistantModel { id: assistant; settings: root.settings }

    // The stop button had the keyboard's focus: once the request ends (answered, failed
    // or stopped) and the button hides, the focus goes back to "Выполнить".
    property bool focusWhileBusy: false
    Connections {
        target: assistant
        function onStateChanged() {
            if (assistant.busy || !root.focusWhileBusy) return
            root.focusWhileBusy = false
            Qt.callLater(() => runButton.forceActiveFocus(Qt.OtherFocusReason))
        }
    }

    ColumnLayout {
        x: 22; y: 22
        width: root.width - 44
        height: root.height - 44
        spacing: 14

        LPText { text: qsTr("Проверка и перевод"); size: 23; weight: Font.Bold; Accessible.role: Accessible.Heading; Accessible.name: text }
        LPText { text: qsTr("Введите фразу или абзац. Проверка выполняется на компьютере.")
                 size: 12; color: LPStyle.muted; wrapMode: Text.Wrap; Layout.fillWidth: true }

        Item {
            Layout.fillWidth: true
            implicitHeight: 150
            ContinuousShape { anchors.fill: parent; radius: 8; color: "#ffffff" }
            ScrollView {
                anchors.fill: parent
                anchors.margins: 8
                TextArea {
                    id: source
                    objectName: "sourceEditor"
                    text: assistant.text
                    enabled: !assistant.busy
                    padding: 0
                    background: null
                    font.family: LPStyle.font; font.pixelSize: 15
                    color: LPStyle.ink
                    wrapMode: TextEdit.Wrap
                    selectByMouse: true
                    focus: true
                    Accessible.name: qsTr("Исходный текст")
                    Keys.onTabPressed: event => { actionPicker.forceActiveFocus(Qt.TabFocusReason); event.accepted = true }
                    onTextChanged: if (text !== assistant.text) assistant.text = text
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            LPPicker {
                id: actionPicker
                objectName: "actionPicker"
                Layout.preferredWidth: 230
                implicitHeight: 44
                model: assistant.actionTitles
                currentIndex: assistant.action
                enabled: !assistant.busy
                Accessible.name: qsTr("Действие")
                onActivated: index => assistant.action = index
            }
            LPSpinner {
                objectName: "busySpinner"
                running: assistant.busy
                Accessible.name: qsTr("Идёт проверка")
            }
            LPText {
                objectName: "busyText"
                visible: assistant.busy
                text: qsTr("Идёт проверка…")
                size: 12; weight: Font.DemiBold; color: LPStyle.muted
            }
            LPButton {
                id: runButton
                objectName: "runButton"
                visible: !assistant.busy
                text: qsTr("Выполнить")
                color: LPStyle.yellow
                enabled: assistant.canRun
                onClicked: {
                    const hadFocus = activeFocus
                    assistant.run()
                    // This button hides while the request runs: the keyboard's focus goes
                    // to the one that stops it.
                    if (assistant.busy && hadFocus) cancelButton.forceActiveFocus(Qt.TabFocusReason)
                }
            }
            LPButton {
                id: cancelButton
                objectName: "cancelButton"
                visible: assistant.busy
                text: qsTr("Отменить")
                color: LPStyle.white
                onClicked: assistant.cancel()
                onActiveFocusChanged: if (activeFocus) root.focusWhileBusy = true
            }
            Item { Layout.fillWidth: true }
        }

        LPText {
            objectName: "errorText"
            visible: assistant.hasError
            text: assistant.error
            size: 12; color: "#e0301e"
            wrapMode: Text.Wrap; Layout.fillWidth: true
        }

        RowLayout {
            visible: !assistant.hasError && assistant.hasResult
            Layout.fillWidth: true
            LPText { objectName: "resultHeading"; text: assistant.heading; size: 13; weight: Font.Bold; Layout.fillWidth: true }
            LPButton {
                objectName: "copyButton"
                text: assistant.copyTitle
                color: LPStyle.white
                onClicked: assistant.copy()
            }
        }
        Item {
            visible: !assistant.hasError && assistant.hasResult
            Layout.fillWidth: true
            Layout.fillHeight: true
            ContinuousShape { anchors.fill: parent; radius: 8; color: "#ffffff" }
            ScrollView {
                anchors.fill: parent
                anchors.margins: 10
                ScrollBar.vertical.policy: ScrollBar.AsNeeded
                TextArea {
                    objectName: "resultText"
                    text: assistant.result
                    readOnly: true
                    selectByMouse: true
                    padding: 0
                    background: null
                    font.family: LPStyle.font; font.pixelSize: 15
                    color: LPStyle.ink
                    wrapMode: TextEdit.Wrap
                    Accessible.name: assistant.heading
                }
            }
        }
        Item { Layout.fillHeight: true; visible: !(!assistant.hasError && assistant.hasResult) }
    }
}
