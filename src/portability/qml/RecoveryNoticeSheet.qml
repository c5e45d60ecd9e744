import QtQuick
import Dayloom
import Dayloom.Portability

// After a start that set damaged data aside: what happened, and the backup to
// restore when there is a sound one.
Item {
    id: root
    objectName: "recoveryNotice"
    property RecoveryNoticeState state: RecoveryNoticeState {}
    implicitHeight: column.height + 56

    Rectangle {
        anchors.fill: parent
        color: ThemeSwitcher.theme.surface
        radius: 20
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 20
            color: parent.color
        }
    }
    Column {
        id: column
        x: 24
        y: 28
        width: root.width - 48
        spacing: 16
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            text: qsTr("Your data was damaged")
        }
        StyledText {
            objectName: "recoveryText"
            width: parent.width
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.pixelSize: 16
            text: root.state.text
        }
        Button {
            objectName: "recoveryRestore"
            visible: root.state.hasBackup
            width: parent.width
            height: 54
            radius: 27
            color: ThemeSwitcher.theme.primary
            onClicked: root.state.restore()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                color: ThemeSwitcher.theme.onPrimary
                text: root.state.restoreText
            }
        }
        Button {
            objectName: "recoveryDismiss"
            anchors.horizontalCenter: parent.horizontalCenter
            height: 48
            plain: true
            onClicked: root.state.dismiss()
            StyledText {
                textStyle: ThemeSwitcher.theme.titleMedium
                text: root.state.hasBackup ? qsTr("Not now") : qsTr("OK")
            }
        }
    }
}
