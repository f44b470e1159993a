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

    // The view's own frame is 420 × 680; in a window of another size it fills the window:
    // the header, the page and the tab bar run from edge to edge and the page takes the
    // height that is left (it scrolls).
    ColumnLayout {
        anchors.fill: parent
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
            Layout.fillWidth: true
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
            // A control that gets the keyboard focus below or above the visible part of
            // the page is scrolled into view, with a margin for its focus ring.
            function reveal(item) {
                let inside = false
                for (let up = item; up; up = up.parent) {
                    if (up === pages) { inside = true; break }
                }
                if (!inside) return
                const margin = 16
                const top = item.mapToItem(page.contentItem, 0, 0).y
                const bottom = top + item.height
                const most = Math.max(0, page.contentHeight - page.height)
                if (top - margin < page.contentY)
                    page.contentY = Math.max(0, top - margin)
                else if (bottom + margin > page.contentY + page.height)
                    page.contentY = Math.min(most, bottom + margin - page.height)
            }
            Connections {
                target: root.Window.window
                function onActiveFocusItemChanged() {
                    const item = root.Window.window.activeFocusItem
                    if (item) page.reveal(item)
                }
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
