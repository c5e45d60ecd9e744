import QtQuick
import Dayloom

// The colour choice on its own page: a heading, the picker and the dark-mode
// state, reachable from the settings.
Rectangle {
    id: root
    color: ThemeSwitcher.theme.background

    Column {
        anchors.fill: parent
        anchors.margins: 24
        anchors.topMargin: 60
        spacing: 24
        Row {
            width: parent.width
            StyledText {
                width: parent.width - 38
                textStyle: ThemeSwitcher.theme.headlineMedium
                text: qsTr("Color")
            }
            ClosePageButton {}
        }
        ThemePicker {
            objectName: "themePicker"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 45
            showBorder: false
        }
    }
}
