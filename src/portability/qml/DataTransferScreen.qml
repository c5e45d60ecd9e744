import QtQuick
import Dayloom
import Dayloom.Portability

// "Export data" / "Import data": what the file holds, its path, one button and
// what happened.
Rectangle {
    id: root
    property bool importing: false
    property DataTransferScreenState state: DataTransferScreenState { importing: root.importing }
    color: ThemeSwitcher.theme.background

    Column {
        x: 20
        y: 20
        width: root.width - 40
        spacing: 18

        Item {
            width: parent.width
            height: 44
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                textStyle: ThemeSwitcher.theme.headlineMedium
                text: root.state.title
            }
            ClosePageButton { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
        }

        StyledText {
            width: parent.width
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.pixelSize: 16
            text: root.state.hint
        }

        Column {
            width: parent.width
            spacing: 6
            StyledText {
                textStyle: ThemeSwitcher.theme.titleMedium
                text: qsTr("File")
            }
            ThemedTextField {
                objectName: "transferPath"
                width: parent.width
                font.pixelSize: 14
                text: root.state.path
                placeholderText: qsTr("/home/you/dayloom-data.json")
                onTextEdited: root.state.path = text
                onAccepted: root.state.run()
            }
        }

        Button {
            objectName: "transferRun"
            width: parent.width
            height: 56
            radius: 28
            color: ThemeSwitcher.theme.primary
            onClicked: root.state.run()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                color: ThemeSwitcher.theme.onPrimary
                text: root.state.actionText
            }
        }

        StyledText {
            objectName: "transferMessage"
            visible: text !== ""
            width: parent.width
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.pixelSize: 15
            color: root.state.failed ? ThemeSwitcher.theme.error : ThemeSwitcher.theme.onBackground
            text: root.state.message
        }
    }
}
