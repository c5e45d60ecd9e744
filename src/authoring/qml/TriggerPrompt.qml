import QtQuick
import Dayloom
import Dayloom.Authoring

// Offered once after a routine is created: a trigger situation typed or picked,
// "SET TRIGGER" (only with a trigger text) and "Don't set trigger".
Rectangle {
    id: root
    property var routine: undefined
    property TriggerPromptState state: TriggerPromptState {}
    implicitHeight: 820
    color: ThemeSwitcher.theme.background
    radius: 20

    Component.onCompleted: if (root.routine !== undefined) root.state.routine = root.routine

    Flickable {
        anchors.fill: parent
        anchors.bottomMargin: buttons.height + 32
        contentHeight: column.height + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: column
            x: 24
            y: 28
            width: root.width - 48
            spacing: 14
            Rectangle {
                width: badge.implicitWidth + 24
                height: badge.implicitHeight + 10
                radius: height / 2
                color: ThemeSwitcher.theme.primary
                StyledText {
                    id: badge
                    anchors.centerIn: parent
                    textStyle: ThemeSwitcher.theme.labelLarge
                    font.pixelSize: 11
                    font.weight: Font.Black
                    color: ThemeSwitcher.theme.onPrimary
                    text: qsTr("SCIENTIFICALLY PROVEN TO INCREASE DISCIPLINE")
                }
            }
            StyledText {
                width: parent.width
                textStyle: ThemeSwitcher.theme.headlineLarge
                text: qsTr("Set a trigger situation")
            }
            StyledText {
                width: parent.width
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 17
                text: qsTr("After <Trigger> happens, I will do my routine.")
                textFormat: Text.PlainText
            }
            TriggerChoices {
                width: parent.width
                state: root.state
            }
        }
    }
    Column {
        id: buttons
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        x: 24
        width: parent.width - 48
        spacing: 6
        Button {
            objectName: "setTrigger"
            width: parent.width
            height: 60
            radius: 30
            shadow: root.state.canSet
            color: root.state.canSet ? ThemeSwitcher.theme.primary
                                     : Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                                               ThemeSwitcher.theme.onBackground.b, 0.15)
            onClicked: root.state.setTrigger()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                color: root.state.canSet ? ThemeSwitcher.theme.onPrimary
                                         : Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                                                   ThemeSwitcher.theme.onBackground.b, 0.4)
                text: qsTr("SET TRIGGER")
            }
        }
        Button {
            objectName: "skipTrigger"
            width: parent.width
            height: 44
            onClicked: root.state.skip()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                font.pixelSize: 15
                color: Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                               ThemeSwitcher.theme.onBackground.b, 0.55)
                text: qsTr("Don't set trigger")
            }
        }
    }
}
