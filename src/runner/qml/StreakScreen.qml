import QtQuick
import Dayloom
import Dayloom.Runner
import Dayloom.Stats

// The check-in streak: "🔥", "N Day-Streak", the week, why consistency matters,
// a forgotten yesterday (outside onboarding) or the settings hint (onboarding),
// and "DONE".
Item {
    id: root
    objectName: "streakScreen"
    required property bool onboarding
    readonly property StreakScreenState state: StreakScreenState {
        onboarding: root.onboarding
    }
    readonly property color ink: ThemeSwitcher.theme.onBackground

    Rectangle {
        anchors.fill: parent
        color: ThemeSwitcher.theme.background
    }

    Flickable {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: doneBar.top
        contentHeight: column.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 24
            y: 40
            width: parent.width - 48
            spacing: 16

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                font.pixelSize: 96
                text: "🔥"
            }
            StyledText {
                objectName: "streakCount"
                width: column.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: ThemeSwitcher.theme.headlineLarge
                font.pixelSize: 34
                text: root.state.streakText
            }
            WeeklyStreakWidget {
                objectName: "weekRow"
                anchors.horizontalCenter: parent.horizontalCenter
                state: root.state.weekly
            }
            StyledText {
                objectName: "consistencyText"
                width: column.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 16
                text: qsTr("The most important routine is consistency.") + "\n\n"
                      + qsTr("Every day you open Dayloom, your streak increases automatically. Even if you didn't do any routine, you still prove to yourself that you're on track.")
            }
            Rectangle {
                width: column.width
                height: 1
                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.12)
            }
            Column {
                objectName: "forgotYesterday"
                visible: root.state.showCompleteYesterday
                width: column.width
                spacing: 10
                StyledText {
                    width: column.width
                    horizontalAlignment: Text.AlignHCenter
                    textStyle: ThemeSwitcher.theme.headlineMedium
                    font.pixelSize: 16
                    text: qsTr("Forgot login yesterday?")
                }
                Button {
                    objectName: "completeYesterdayButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 220
                    height: 46
                    radius: 23
                    color: ThemeSwitcher.theme.secondary
                    opacity: root.state.busy ? 0.6 : 1
                    onClicked: root.state.completeYesterday()
                    StyledText {
                        textStyle: ThemeSwitcher.theme.headlineMedium
                        font.pixelSize: 15
                        color: ThemeSwitcher.theme.primary
                        text: qsTr("Complete yesterday")
                    }
                }
            }
            StyledText {
                objectName: "settingsHint"
                visible: root.onboarding
                width: column.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 14
                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.6)
                text: qsTr("You can turn off accountability streaks in the settings")
            }
        }
    }

    Item {
        id: doneBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 96
        Button {
            objectName: "streakDoneButton"
            anchors.centerIn: parent
            width: parent.width - 48
            height: 58
            radius: 29
            shadow: true
            color: ThemeSwitcher.theme.primary
            onClicked: root.state.done()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                text: qsTr("DONE")
            }
        }
    }
}
