import QtQuick
import Dayloom

// The first onboarding page: choose a colour, then "CHOOSE COLOR" hands the
// chosen name on. The theme changes as soon as a colour is tapped.
Item {
    id: root
    property string chosen: "Blue"
    signal done(string name)

    Column {
        anchors.fill: parent
        anchors.margins: 24
        anchors.topMargin: 60
        spacing: 24
        StyledText {
            objectName: "heading"
            width: parent.width
            textStyle: ThemeSwitcher.theme.headlineLarge
            text: qsTr("Choose your color")
        }
        StyledText {
            width: parent.width
            textStyle: ThemeSwitcher.theme.bodyLarge
            text: qsTr("Give Dayloom your unique aesthetic.\nYou can change this later in the settings.")
        }
        ThemePicker {
            objectName: "themePicker"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 45
            borderWidth: 4
            showBorder: true
            onColourChosen: name => root.chosen = name
        }
    }
    Button {
        objectName: "chooseColorButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        anchors.bottomMargin: 40
        height: 60
        radius: 30
        shadow: true
        color: ThemeSwitcher.theme.primary
        onClicked: root.done(root.chosen)
        StyledText {
            textStyle: ThemeSwitcher.theme.labelLarge
            text: qsTr("CHOOSE COLOR")
        }
    }
}
