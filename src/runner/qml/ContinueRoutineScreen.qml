import QtQuick
import Dayloom
import Dayloom.Runner

// An interrupted run offered again: "Continue with …", where the user left off,
// the steps (tickable), "Continue routine" and "Go back into the app". Until the
// routine is selected only a progress indicator shows.
Item {
    id: root
    required property ContinueRoutineScreenState state

    Rectangle {
        anchors.fill: parent
        color: ThemeSwitcher.theme.background
    }

    Spinner {
        objectName: "progress"
        visible: root.state.loading
        anchors.centerIn: parent
        width: 40
        height: 40
        color: ThemeSwitcher.theme.primary
    }

    Flickable {
        visible: !root.state.loading
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: buttons.top
        contentHeight: column.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 20
            y: 36
            width: parent.width - 40
            spacing: 12

            StyledText {
                objectName: "continueTitle"
                width: column.width
                textStyle: ThemeSwitcher.theme.headlineLarge
                text: root.state.title
            }
            StyledText {
                objectName: "overdueText"
                width: column.width
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 16
                text: root.state.overdueText
            }
            Item { width: 1; height: 4 }
            Repeater {
                model: root.state.steps
                StepTickCard {
                    required property var modelData
                    required property int index
                    objectName: "continueStep" + index
                    checkName: "continueCheck" + index
                    step: modelData
                    width: column.width
                    onTicked: done => root.state.toggleStep(index, done)
                }
            }
        }
    }

    Column {
        id: buttons
        visible: !root.state.loading
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 24
        spacing: 6
        Button {
            objectName: "continueButton"
            width: parent.width
            height: 58
            radius: 29
            shadow: true
            color: ThemeSwitcher.theme.primary
            onClicked: root.state.continueRoutine()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                text: qsTr("Continue routine")
            }
        }
        Button {
            objectName: "goBackButton"
            width: parent.width
            height: 48
            onClicked: root.state.goBack()
            StyledText {
                textStyle: ThemeSwitcher.theme.headlineMedium
                font.pixelSize: 15
                color: Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                               ThemeSwitcher.theme.onBackground.b, 0.6)
                text: qsTr("Go back into the app")
            }
        }
    }
}
