import QtQuick
import Dayloom
import Dayloom.Authoring

// One routine in full: its overview, its steps, and a bottom bar with the close
// button and "START TIMER MODE". Leaving the screen stores the voice reminders.
Rectangle {
    id: root
    property string routineId: ""
    readonly property RoutineScreenState state: RoutineScreenState { routineId: root.routineId }
    color: ThemeSwitcher.theme.background

    Component.onDestruction: root.state.leave()

    Spinner {
        objectName: "routineLoading"
        visible: !root.state.ready
        anchors.centerIn: parent
        color: ThemeSwitcher.theme.primary
    }

    Flickable {
        id: flick
        visible: root.state.ready
        anchors.fill: parent
        contentHeight: content.height + 48 + bar.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            x: 24
            y: 24
            width: flick.width - 48
            spacing: 22

            RoutineOverview {
                width: parent.width
                state: root.state
            }
            RoutineScreenSteps {
                width: parent.width
                state: root.state
            }
        }
    }

    Rectangle { // the floating bottom bar
        id: bar
        visible: root.state.ready
        anchors.bottom: parent.bottom
        width: parent.width
        height: 96
        color: ThemeSwitcher.theme.background

        ClosePageButton {
            id: closeButton
            x: 24
            anchors.verticalCenter: parent.verticalCenter
        }
        Button {
            objectName: "startTimerMode"
            anchors.left: closeButton.right
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            height: 60
            radius: 30
            shadow: root.state.canStart
            color: root.state.canStart ? ThemeSwitcher.theme.primary
                                       : Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                                                 ThemeSwitcher.theme.onBackground.b, 0.15)
            enabled: root.state.canStart
            onClicked: root.state.start()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                color: root.state.canStart ? ThemeSwitcher.theme.onPrimary
                                           : Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                                                     ThemeSwitcher.theme.onBackground.b, 0.4)
                text: qsTr("START TIMER MODE")
            }
        }
    }

    Rectangle { // a short notice after sharing
        objectName: "routineNotice"
        visible: root.state.notice !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: bar.top
        anchors.bottomMargin: 8
        width: Math.min(parent.width - 48, noticeText.implicitWidth + 40)
        height: noticeText.implicitHeight + 24
        radius: 12
        color: ThemeSwitcher.theme.onBackground
        StyledText {
            id: noticeText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, root.width - 88)
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.pixelSize: 15
            color: ThemeSwitcher.theme.background
            text: root.state.notice
        }
        Timer {
            running: parent.visible
            interval: 2500
            onTriggered: root.state.clearNotice()
        }
    }

    Rectangle { // half-opaque cover while a link is made
        objectName: "routineBusy"
        visible: root.state.loading
        anchors.fill: parent
        color: Qt.rgba(ThemeSwitcher.theme.background.r, ThemeSwitcher.theme.background.g,
                       ThemeSwitcher.theme.background.b, 0.5)
        MouseArea { anchors.fill: parent }
        Spinner {
            anchors.centerIn: parent
            color: ThemeSwitcher.theme.primary
        }
    }
}
