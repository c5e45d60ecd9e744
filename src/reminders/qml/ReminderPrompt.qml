import QtQuick
import Dayloom
import Dayloom.Reminders

// Shown right after a routine was created: "HIGHER SUCCESS RATE", the time range
// the routine would take, the time wheels, "SET REMINDER" and the way out.
Rectangle {
    id: root
    property var routine: undefined // else the selected-routine holder's
    property ReminderPromptState state: ReminderPromptState {}
    Component.onCompleted: if (root.routine !== undefined) root.state.routine = root.routine
    implicitHeight: 2000 // a full sheet
    color: ThemeSwitcher.theme.background
    radius: 20

    Column {
        id: column
        x: 24
        y: 36
        width: parent.width - 48
        spacing: 18

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: badge.implicitWidth + 24
            height: badge.implicitHeight + 10
            radius: height / 2
            color: Qt.rgba(ThemeSwitcher.theme.primary.r, ThemeSwitcher.theme.primary.g,
                           ThemeSwitcher.theme.primary.b, 0.3)
            StyledText {
                id: badge
                anchors.centerIn: parent
                textStyle: ThemeSwitcher.theme.labelLarge
                font.pixelSize: 12
                font.weight: Font.Black
                color: ThemeSwitcher.theme.primary
                text: qsTr("HIGHER SUCCESS RATE")
            }
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.headlineLarge
            text: qsTr("Set a time for the routine")
        }
        StyledText {
            objectName: "reminderRange"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 22
            color: ThemeSwitcher.theme.primary
            text: root.state.rangeText
        }
        TimeWheel {
            objectName: "reminderWheel"
            width: parent.width
            height: 230
            wheel: root.state.wheel
        }
    }

    Column {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        x: 24
        width: parent.width - 48
        spacing: 8
        Button {
            objectName: "setReminder"
            width: parent.width
            height: 60
            radius: 30
            shadow: true
            color: ThemeSwitcher.theme.primary
            opacity: root.state.busy ? 0.6 : 1
            onClicked: root.state.setReminder()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                color: ThemeSwitcher.theme.onPrimary
                text: qsTr("SET REMINDER")
            }
        }
        Button {
            objectName: "dontRemind"
            width: parent.width
            height: 48
            onClicked: root.state.dontRemind()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                font.pixelSize: 15
                color: Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                               ThemeSwitcher.theme.onBackground.b, 0.45)
                text: qsTr("Don't remind me (not recommended)")
            }
        }
    }
}
