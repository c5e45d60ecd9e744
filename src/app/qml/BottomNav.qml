import QtQuick
import Dayloom
import Dayloom.App

// The home shell: the selected tab's screen with the navigation bar floating
// over its bottom centre ("Routines", the raised plus button, "Insights").
Item {
    id: root
    required property BottomNavState state

    // The shell's first frame is on screen: start the deferred work (it waits
    // for the frame, so none of it delays the frame).
    FirstFrame {
        onDrawn: root.state.shown()
    }

    // A tap that no control takes removes the keyboard focus.
    MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => {
            root.forceActiveFocus()
            mouse.accepted = false
        }
    }

    Loader {
        objectName: "homeTab"
        anchors.fill: parent
        active: root.state.selectedTab === 0 && root.state.home !== null
        sourceComponent: HomeScreen { state: root.state.home }
    }

    Loader {
        id: insightsTab
        objectName: "insightsTab"
        anchors.fill: parent
        active: root.state.selectedTab === 1
        onActiveChanged: {
            if (!active)
                return
            if (root.state.insights)
                setSource(root.state.insightsUrl, { state: root.state.insights })
            else
                sourceComponent = insightsPage
        }
    }
    Component {
        id: insightsPage
        Item {
            StyledText {
                objectName: "insightsTitle"
                x: 20
                y: 24
                textStyle: ThemeSwitcher.theme.headlineLarge
                font.pixelSize: 34
                text: qsTr("Insights")
            }
        }
    }

    // HomeRows makes no rows wholly behind this bar: keep its size there too.
    Item {
        id: bar
        objectName: "navigationBar"
        width: Math.min(parent.width, 560)
        height: 120
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom

        Glow {
            anchors.fill: parent
            radius: 30
            blur: 14
            color: Qt.rgba(0, 0, 0, ThemeSwitcher.dark ? 0.5 : 0.12)
        }
        Rectangle {
            anchors.fill: parent
            radius: 30
            color: ThemeSwitcher.theme.surface
            Rectangle { // square lower corners: the bar meets the window's edge
                anchors.bottom: parent.bottom
                width: parent.width
                height: 30
                color: parent.color
            }
        }
        MouseArea { anchors.fill: parent } // taps on the bar never reach the screen below

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 18
            spacing: 0
            NavTab {
                objectName: "routinesTab"
                width: (bar.width - 64) / 2
                icon: "routines"
                label: qsTr("Routines")
                selected: root.state.selectedTab === 0
                onClicked: root.state.selectTab(0)
            }
            Button {
                objectName: "createButton"
                accessibleName: qsTr("New routine")
                width: 64
                height: 64
                radius: 22
                shadow: true
                color: ThemeSwitcher.theme.primary
                onClicked: root.state.createRoutine()
                Icon {
                    name: "plus"
                    size: 30
                    color: "white"
                }
            }
            NavTab {
                objectName: "insightsTabButton"
                width: (bar.width - 64) / 2
                icon: "insights"
                label: qsTr("Insights")
                selected: root.state.selectedTab === 1
                onClicked: root.state.selectTab(1)
            }
        }
    }
}
