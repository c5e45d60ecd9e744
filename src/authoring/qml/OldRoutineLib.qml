import QtQuick
import Dayloom
import Dayloom.Authoring

// "Suggested routines": a custom routine or one of the popular templates.
Item {
    id: root
    objectName: "oldRoutineLib"
    property bool onboarding: false
    readonly property OldRoutineLibState state: OldRoutineLibState { onboarding: root.onboarding }

    Rectangle {
        anchors.fill: parent
        color: ThemeSwitcher.theme.background
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 24
            y: 16
            width: parent.width - 48
            spacing: 14

            ClosePageButton { anchors.right: parent.right }
            StyledText {
                width: parent.width
                textStyle: ThemeSwitcher.theme.headlineLarge
                font.pixelSize: 30
                text: qsTr("Suggested routines")
            }
            StyledText {
                width: parent.width
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 16
                opacity: 0.75
                text: qsTr("Create your routine from a template or start with a custom one.")
            }
            Item { width: 1; height: 4 }
            Button {
                objectName: "customRoutineButton"
                width: parent.width
                height: 60
                radius: 30
                shadow: true
                color: ThemeSwitcher.theme.primary
                onClicked: root.state.custom()
                StyledText {
                    textStyle: ThemeSwitcher.theme.labelLarge
                    color: ThemeSwitcher.theme.onPrimary
                    text: qsTr("CUSTOM ROUTINE")
                }
            }
            StyledText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 14
                opacity: 0.6
                text: qsTr("or")
            }
            Repeater {
                model: root.state.cards
                delegate: LibraryCard {
                    required property int index
                    required property var modelData
                    objectName: "libraryCard" + index
                    width: column.width
                    name: modelData.name
                    description: modelData.description
                    emoji: modelData.emoji
                    onTapped: root.state.pick(index)
                }
            }
        }
    }
}
