// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Kavrin.Ui

// One language's personal words: the title, the word count and a multi-line editor.
ColumnLayout {
    id: editor
    property string title
    property string countText
    property string text
    signal edited(string text)
    spacing: 6
    Layout.fillWidth: true
    RowLayout {
        Layout.fillWidth: true
        LPText { text: editor.title; size: 11; weight: Font.Bold; Layout.fillWidth: true; elide: Text.ElideRight }
        LPText { text: editor.countText; size: 9; weight: Font.Bold; mono: true; color: LPStyle.muted }
    }
    Item {
        Layout.fillWidth: true
        implicitHeight: 66
        ContinuousShape { anchors.fill: parent; radius: 8; color: LPStyle.paper; strokeColor: LPStyle.ink; strokeWidth: 2 }
        ScrollView {
            anchors.fill: parent
            anchors.margins: 7
            ScrollBar.vertical.policy: ScrollBar.AsNeeded
            TextArea {
                objectName: "wordsEditor"
                text: editor.text
                font.family: LPStyle.mono
                font.pixelSize: 11
                color: LPStyle.ink
                padding: 0
                background: null
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                Accessible.name: editor.title
                // Tab moves on (a word list has no use for tab characters), so the editor
                // never traps the keyboard.
                Keys.onTabPressed: event => { nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); event.accepted = true }
                Keys.onBacktabPressed: event => { nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason); event.accepted = true }
                onTextChanged: if (text !== editor.text) editor.edited(text)
            }
        }
    }
}
