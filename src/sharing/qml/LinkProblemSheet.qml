import QtQuick
import Dayloom

// Why a link that reached Dayloom was not opened, with "OK".
Item {
    id: root
    objectName: "linkProblemSheet"
    required property string message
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
            text: qsTr("This link can't be opened")
        }
        StyledText {
            objectName: "linkProblemText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.pixelSize: 16
            text: root.message
        }
        Button {
            objectName: "linkProblemOk"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            height: 54
            radius: 27
            color: ThemeSwitcher.theme.primary
            onClicked: Navigator.pop()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                text: qsTr("OK")
            }
        }
    }
}
