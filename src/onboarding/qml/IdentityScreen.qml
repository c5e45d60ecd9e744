import QtQuick
import Dayloom
import Dayloom.Onboarding

// "do you relate to this statement?": the statement on a card, then "No" and "Yes".
Item {
    id: root
    property var page: null
    readonly property string statement: page ? page.title : ""
    signal answered(bool relates)

    Column {
        x: 24
        y: 24
        width: root.width - 48
        spacing: 24
        StyledText {
            objectName: "identityHeading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.titleMedium
            text: qsTr("do you relate to this statement?")
        }
        Rectangle {
            width: parent.width
            height: statementText.implicitHeight + 56
            radius: 20
            color: ThemeSwitcher.theme.surface
            StyledText {
                id: statementText
                objectName: "identityStatement"
                x: 24
                y: 28
                width: parent.width - 48
                textStyle: ThemeSwitcher.theme.headlineMedium
                font.pixelSize: 26
                color: ThemeSwitcher.theme.onSurface
                text: root.statement
            }
        }
    }
    Row {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        anchors.bottomMargin: 36
        spacing: 16
        Button {
            objectName: "identityNo"
            width: (parent.width - parent.spacing) / 2
            height: 60
            radius: 30
            shadow: true
            color: ThemeSwitcher.theme.error
            onClicked: root.answered(false)
            StyledText { textStyle: ThemeSwitcher.theme.labelLarge; text: qsTr("No") }
        }
        Button {
            objectName: "identityYes"
            width: (parent.width - parent.spacing) / 2
            height: 60
            radius: 30
            shadow: true
            color: ThemeSwitcher.theme.primary
            onClicked: root.answered(true)
            StyledText { textStyle: ThemeSwitcher.theme.labelLarge; text: qsTr("Yes") }
        }
    }
}
