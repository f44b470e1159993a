// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Kavrin.Ui

// The settings window's content, 420 × 680. Root view: qrc:/qt/qml/Kavrin/Ui/DashboardView.qml
//
// Required: settings (AppSettings), requestAccess, showOnboarding (ViewAction).
// Optional: selectApplication (TextRequest: the application picker; null adds nothing),
// openTextAssistant (ViewAction; without it the home page has no assistant button),
// initialTab (0 home, 1 rules, 2 profile).
Rectangle {
    id: root
    required property AppSettings settings
    required property ViewAction requestAccess
    required property ViewAction showOnboarding
    property TextRequest selectApplication: null
    property ViewAction openTextAssistant: null
    property int initialTab: 0
    readonly property alias model: dashboard

    implicitWidth: 420
    implicitHeight: 680
    color: LPStyle.paper

    DashboardModel {
        id: dashboard
        settings: root.settings
        Component.onCompleted: selectedTab = root.initialTab
    }

    // The view keeps its own 420 × 680 frame; a larger window shows it centred across and
    // from the top (the application sizes the dashboard window to the frame). A lower one
    // shortens the page and keeps the tab bar.
    ColumnLayout {
        width: 420
        height: root.height > 0 ? Math.min(680, root.height) : 680
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24; Layout.rightMargin: 24
            Layout.topMargin: 22; Layout.bottomMargin: 14
            LPBrand { compact: false }
            Item { Layout.fillWidth: true }
            Item {
                implicitWidth: beta.implicitWidth + 20
                implicitHeight: beta.implicitHeight + 12
                ContinuousShape { anchors.fill: parent; capsule: true; color: LPStyle.green
                                  strokeColor: LPStyle.ink; strokeWidth: 2 }
                LPText { id: beta; anchors.centerIn: parent; text: "AUTO BETA"; size: 10; weight: Font.Bold; mono: true }
            }
        }

        Flickable {
            id: page
            objectName: "page"
            Layout.preferredWidth: 420
            Layout.preferredHeight: 556
            Layout.fillHeight: true
            contentHeight: pages.implicitHeight + 20
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOff }
            Item {
                id: pages
                x: 24
                width: page.width - 48
                implicitHeight: dashboard.selectedTab === 0 ? home.implicitHeight
                              : dashboard.selectedTab === 1 ? rules.implicitHeight : profile.implicitHeight
                DashboardHome {
                    id: home
                    width: parent.width
                    visible: dashboard.selectedTab === 0
                    settings: root.settings
                    dashboard: dashboard
                    openTextAssistant: root.openTextAssistant
                    requestAccess: root.requestAccess
                }
                DashboardRules {
                    id: rules
                    width: parent.width
                    visible: dashboard.selectedTab === 1
                    settings: root.settings
                    dashboard: dashboard
                    selectApplication: root.selectApplication
                }
                DashboardProfile {
                    id: profile
                    width: parent.width
                    visible: dashboard.selectedTab === 2
                    settings: root.settings
                    dashboard: dashboard
                    requestAccess: root.requestAccess
                    showOnboarding: root.showOnboarding
                }
            }
            Connections {
                target: dashboard
                function onSelectedTabChanged() { page.contentY = 0 }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: tabs.implicitHeight + 20
            color: LPStyle.white
            Rectangle { width: parent.width; height: 2; color: LPStyle.ink }
            RowLayout {
                id: tabs
                x: 10; y: 10; width: parent.width - 20
                spacing: 6
                Repeater {
                    model: dashboard.tabs
                    DashboardTab {
                        objectName: "tab_" + index
                        text: modelData.title
                        symbol: modelData.icon
                        selected: dashboard.selectedTab === index
                        onClicked: dashboard.selectedTab = index
                    }
                }
            }
        }
    }
}
