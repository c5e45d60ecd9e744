import QtQuick
import Dayloom

// The 220-high confirmation panel: "Are you sure?" and one full-width button, in
// the error colour (confirmation) or the primary colour (PositivePopup).
Item {
    id: root
    required property ConfirmSheetState state
    implicitHeight: 220

    Rectangle {
        anchors.fill: parent
        color: ThemeSwitcher.theme.surface
        radius: 20
        Rectangle { // square off the lower corners
            anchors.bottom: parent.bottom
            width: parent.width
            height: 20
            color: parent.color
        }
    }
    Column {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 32
        StyledText {
            objectName: "sheetHeading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            text: qsTr("Are you sure?")
        }
        Button {
            objectName: "confirmButton"
            width: parent.width
            height: 60
            radius: 30
            shadow: true
            color: root.state.positive ? ThemeSwitcher.theme.primary : ThemeSwitcher.theme.error
            onClicked: root.state.confirm()
            StyledText {
                objectName: "confirmButtonText"
                textStyle: ThemeSwitcher.theme.labelLarge
                text: root.state.buttonText
            }
        }
    }
}
