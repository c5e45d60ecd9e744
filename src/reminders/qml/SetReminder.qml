import QtQuick
import Dayloom
import Dayloom.Reminders

// The routine editor's time sheet (360 high): "No reminder" at the top right and
// the time wheels; every turn reports the time of day.
Rectangle {
    id: root
    property var initialTime: new Date()
    property QtObject receiver: null
    property SetReminderState state: SetReminderState {
        initialTime: root.initialTime
        receiver: root.receiver
    }
    implicitHeight: 360
    color: ThemeSwitcher.theme.surface
    radius: 20

    Button {
        objectName: "noReminder"
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 16
        plain: true
        width: noText.implicitWidth + 16
        height: 40
        onClicked: root.state.noReminder()
        StyledText {
            id: noText
            anchors.centerIn: parent
            textStyle: ThemeSwitcher.theme.labelLarge
            font.pixelSize: 16
            font.weight: Font.Bold
            color: ThemeSwitcher.theme.error
            text: qsTr("No reminder")
        }
    }
    TimeWheel {
        objectName: "reminderWheel"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 72
        width: parent.width - 48
        height: 230
        wheel: root.state.wheel
    }
}
