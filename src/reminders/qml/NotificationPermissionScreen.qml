import QtQuick
import Dayloom
import Dayloom.Reminders

// The onboarding page asking for permission to send notifications. Without a
// state given, "ENABLE REMINDERS" ends in next().
Rectangle {
    id: root
    property NotificationPermissionScreenState state: NotificationPermissionScreenState {}
    signal next()
    color: ThemeSwitcher.theme.background

    Connections {
        target: root.state
        function onNext() { root.next() }
    }

    Flickable {
        anchors.fill: parent
        anchors.bottomMargin: 110
        contentHeight: column.height + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: column
            x: 24
            y: 32
            width: root.width - 48
            spacing: 20
            Image {
                objectName: "reminderIllustration"
                anchors.horizontalCenter: parent.horizontalCenter
                height: 350
                width: parent.width
                fillMode: Image.PreserveAspectFit
                source: "qrc:/assets/illustrations/" + ThemeSwitcher.themePath + "reminder_flat.png"
            }
            StyledText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: ThemeSwitcher.theme.headlineLarge
                font.pixelSize: 32
                text: qsTr("Dayloom works best with reminders enabled")
            }
            StyledText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 17
                text: qsTr("To make sure you don't miss your routines, Dayloom needs to be able to send you notifications.")
            }
        }
    }
    Button {
        objectName: "enableReminders"
        x: 24
        width: parent.width - 48
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        height: 60
        radius: 30
        shadow: true
        color: ThemeSwitcher.theme.primary
        onClicked: root.state.enable()
        StyledText {
            textStyle: ThemeSwitcher.theme.labelLarge
            color: ThemeSwitcher.theme.onPrimary
            text: qsTr("ENABLE REMINDERS")
        }
    }
}
