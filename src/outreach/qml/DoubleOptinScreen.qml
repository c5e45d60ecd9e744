import QtQuick
import Dayloom
import Dayloom.Outreach

// After the newsletter sign-up: confirm the address from the mail.
Rectangle {
    id: root
    readonly property DoubleOptinScreenState state: DoubleOptinScreenState {}
    color: ThemeSwitcher.theme.background

    ClosePageButton {
        objectName: "optinClose"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: 24
        anchors.topMargin: 56
        action: function () { root.state.done() }
    }

    Column {
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -30
        x: 32
        width: parent.width - 64
        spacing: 24

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 150
            height: 150
            radius: 75
            color: Qt.rgba(ThemeSwitcher.theme.primary.r, ThemeSwitcher.theme.primary.g,
                           ThemeSwitcher.theme.primary.b, 0.15)
            Icon {
                objectName: "envelope"
                anchors.centerIn: parent
                name: "mail"
                size: 96
                color: ThemeSwitcher.theme.primary
            }
        }
        StyledText {
            objectName: "optinTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 28
            text: qsTr("Please confirm your email address")
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.bodyLarge
            text: qsTr("Please tap the confirm button in the email you just received. If you can't find it, please check your spam folder.")
        }
    }

    Button {
        objectName: "optinDone"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        x: 24
        width: parent.width - 48
        height: 60
        radius: 30
        shadow: true
        color: ThemeSwitcher.theme.primary
        onClicked: root.state.done()
        StyledText {
            textStyle: ThemeSwitcher.theme.labelLarge
            text: qsTr("DONE")
        }
    }
}
