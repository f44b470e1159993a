// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Kavrin.Ui

// The five-chapter story. Root view: qrc:/qt/qml/Kavrin/Ui/OnboardingView.qml
//
// Required: settings (AppSettings), finish (ViewAction, run by the last chapter's
// button). Optional: automaticPresentation (default true: the wording for automatic
// correction; false: conversion on request). Each construction starts at chapter 1.
Rectangle {
    id: root
    required property AppSettings settings
    required property ViewAction finish
    property bool automaticPresentation: true
    property alias step: story.step

    implicitWidth: 560
    implicitHeight: 620
    color: LPStyle.paper

    OnboardingModel {
        id: story
        settings: root.settings
        automaticPresentation: root.automaticPresentation
    }
    readonly property color storyColor: LPStyle.named(story.storyColor)

    ColumnLayout {
        x: 22; y: 22
        width: root.width - 44
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 12
            LPBrand { compact: true }
            Item { Layout.fillWidth: true }
            Item {
                implicitWidth: badge.implicitWidth + 20
                implicitHeight: badge.implicitHeight + 12
                ContinuousShape { anchors.fill: parent; capsule: true; color: LPStyle.white
                                  strokeColor: LPStyle.ink; strokeWidth: 2 }
                LPText { id: badge; objectName: "badge"; anchors.centerIn: parent
                         text: story.badge; size: 9; weight: Font.Bold; mono: true; tracking: 0.8 }
            }
        }

        RowLayout {
            objectName: "progress"
            Layout.fillWidth: true
            Layout.bottomMargin: 14
            spacing: 6
            Repeater {
                model: story.chapterCount
                ContinuousShape {
                    objectName: "progress_" + index
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 7
                    capsule: true
                    color: index <= story.step ? root.storyColor : LPStyle.white
                    strokeColor: LPStyle.ink; strokeWidth: 1.5
                }
            }
        }

        Flickable {
            id: scroller
            objectName: "storyScroller"
            // Each chapter starts at its top; the extension's offer is scrolled into view.
            property bool keepEnd: false
            function showEnd() { contentY = Math.max(0, contentHeight - height) }
            onContentHeightChanged: if (keepEnd) showEnd()
            Connections {
                target: story
                function onStepChanged() { scroller.contentY = 0 }
            }
            Layout.fillWidth: true
            Layout.preferredHeight: 408
            contentHeight: chapter.implicitHeight + 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ColumnLayout {
                id: chapter
                width: scroller.width
                spacing: 18
                Item {
                    Layout.fillWidth: true
                    implicitHeight: art.implicitHeight
                    StoryArtwork {
                        id: art
                        width: parent.width
                        mood: story.storyMood
                        accent: root.storyColor
                        artHeight: 190
                    }
                    Item {
                        x: 12; y: 12
                        implicitWidth: eyebrow.implicitWidth + 18
                        implicitHeight: eyebrow.implicitHeight + 12
                        width: implicitWidth; height: implicitHeight
                        ContinuousShape { anchors.fill: parent; capsule: true; color: LPStyle.white
                                          strokeColor: LPStyle.ink; strokeWidth: 2 }
                        LPText { id: eyebrow; anchors.centerIn: parent; text: story.chapter
                                 size: 9; weight: Font.Bold; mono: true; tracking: 0.8 }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 11
                    LPText { objectName: "storyTitle"; text: story.storyTitle; size: 29; weight: Font.DemiBold
                             Layout.fillWidth: true; wrapMode: Text.Wrap
                             Accessible.role: Accessible.Heading; Accessible.name: text }
                    LPText { text: story.storyBody; size: 12; weight: Font.Medium; color: LPStyle.muted
                             lineHeightMode: Text.FixedHeight; lineHeight: 12 * 1.22 + 3
                             Layout.fillWidth: true; wrapMode: Text.Wrap }
                }
                Dialogue {
                    visible: story.detail === 1
                    text: story.dialogue
                    color: LPStyle.white
                }
                RowLayout {
                    visible: story.detail === 2
                    Layout.fillWidth: true
                    spacing: 7
                    MiniTag { text: qsTr("ПИСЬМО"); color: LPStyle.pink }
                    MiniTag { text: qsTr("ПОИСК"); color: LPStyle.blue }
                    MiniTag { text: qsTr("ЧАТ"); color: LPStyle.yellow }
                    MiniTag { text: qsTr("ЗАМЕТКИ"); color: LPStyle.green }
                }
                Item {
                    visible: story.detail === 3
                    Layout.fillWidth: true
                    implicitHeight: example.implicitHeight + 26
                    ContinuousShape { anchors.fill: parent; radius: 12; color: LPStyle.white
                                      strokeColor: LPStyle.ink; strokeWidth: 2 }
                    RowLayout {
                        id: example
                        x: 13; width: parent.width - 26
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        LPText { text: "ghbdtn"; size: 19; color: LPStyle.muted; font.strikeout: true }
                        Symbol { name: "arrow_forward"; size: 19; font.bold: true }
                        LPText { text: "привет"; size: 19; weight: Font.Bold }
                        Item { Layout.fillWidth: true }
                        LPText { text: root.settings.selectedLanguageSummary; size: 8; weight: Font.Bold; mono: true }
                    }
                }
                // GNOME Shell only: Kavrin's Shell extension, enabled if the user says yes.
                LPCard {
                    objectName: "extensionCard"
                    visible: story.extensionOffer !== 0
                    onVisibleChanged: {
                        scroller.keepEnd = visible
                        if (visible) Qt.callLater(scroller.showEnd)
                    }
                    Layout.fillWidth: true
                    color: story.extensionOffer === 3 ? LPStyle.pink : LPStyle.white
                    spacing: 10
                    LPText {
                        objectName: "extensionText"
                        text: story.extensionText; size: 10; weight: Font.Medium
                        wrapMode: Text.Wrap; Layout.fillWidth: true
                    }
                    LPButton {
                        objectName: "enableExtensionButton"
                        visible: story.extensionOffer === 1
                        text: qsTr("Включить расширение")
                        color: LPStyle.white; fullWidth: true
                        onClicked: story.enableLayoutExtension()
                    }
                    PlainButton {
                        objectName: "declineExtensionButton"
                        visible: story.extensionOffer === 1
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("Не сейчас")
                        size: 10; weight: Font.Bold; textColor: LPStyle.ink
                        onClicked: story.declineLayoutExtension()
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 10
            LPButton {
                objectName: "nextButton"
                text: story.nextTitle
                color: LPStyle.yellow
                fullWidth: true
                focus: true
                onClicked: story.next(root.finish)
            }
            PlainButton {
                objectName: "backButton"
                visible: story.canGoBack
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 2
                text: qsTr("← Назад")
                size: 10; weight: Font.Bold; textColor: LPStyle.ink
                onClicked: story.back()
            }
        }
    }
}
