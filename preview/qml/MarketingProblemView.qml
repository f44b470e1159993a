// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Kavrin.Ui

// A word typed in the wrong layout, with the places where it happens.
Rectangle {
    property AppSettings settings: null
    implicitWidth: 610
    implicitHeight: 390
    color: LPStyle.paper

    ColumnLayout {
        anchors.centerIn: parent
        width: 470
        spacing: 22

        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: caption.implicitWidth + 24; implicitHeight: 30
            ContinuousShape { anchors.fill: parent; capsule: true; color: LPStyle.pink
                              strokeColor: LPStyle.ink; strokeWidth: 2 }
            LPText { id: caption; anchors.centerIn: parent; text: qsTr("НЕВЕРНАЯ РАСКЛАДКА")
                     size: 11; weight: Font.Bold; mono: true; tracking: 1 }
        }
        LPCard {
            color: LPStyle.white
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 4
                LPText { objectName: "typedWord"; text: "ghbdtn"; size: 50; weight: Font.Bold; mono: true }
                Rectangle { objectName: "cursor"; implicitWidth: 4; implicitHeight: 56; color: LPStyle.markBlue }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 12
            Repeater {
                model: [{ text: qsTr("ПИСЬМО"), fill: "yellow" }, { text: qsTr("ПОИСК"), fill: "blue" },
                        { text: qsTr("ЧАТ"), fill: "green" }]
                Item {
                    implicitWidth: chip.implicitWidth + 36; implicitHeight: 42
                    ContinuousShape { anchors.fill: parent; radius: 10; color: LPStyle.named(modelData.fill)
                                      strokeColor: LPStyle.ink; strokeWidth: 2 }
                    LPText { id: chip; anchors.centerIn: parent; text: modelData.text
                             size: 11; weight: Font.Bold; mono: true; tracking: 1 }
                }
            }
        }
    }
}
