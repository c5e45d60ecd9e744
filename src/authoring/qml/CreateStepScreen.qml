import QtQuick
import Dayloom
import Dayloom.Authoring

// The step editor sheet: header with "Delete Step", name, minute wheel,
// "No explicit time", the emoji tile (editing only), AI support, and the
// floating "SAVE STEP" bar.
Rectangle {
    id: root
    required property CreateStepScreenState state
    implicitHeight: content.height + 40 + saveBar.height + 24
    color: ThemeSwitcher.theme.surface
    radius: 20

    Flickable {
        anchors.fill: parent
        anchors.bottomMargin: saveBar.height + 16
        contentHeight: content.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        MouseArea { // a tap outside the field takes the keyboard focus away
            width: parent.width
            height: Math.max(content.height + 40, root.height)
            onClicked: root.forceActiveFocus()
        }
        Column {
            id: content
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 12

            Item {
                width: parent.width
                height: 40
                StyledText {
                    objectName: "stepTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: ThemeSwitcher.theme.headlineLarge
                    font.pixelSize: 26
                    text: root.state.title
                }
                Button {
                    objectName: "deleteStepButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: deleteText.implicitWidth + 28
                    height: 36
                    radius: 18
                    color: Qt.rgba(ThemeSwitcher.theme.error.r, ThemeSwitcher.theme.error.g,
                                   ThemeSwitcher.theme.error.b, 0.12)
                    onClicked: root.state.deleteStep()
                    StyledText {
                        id: deleteText
                        textStyle: ThemeSwitcher.theme.labelLarge
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: ThemeSwitcher.theme.error
                        text: qsTr("Delete Step")
                    }
                }
            }

            SectionLabel { text: qsTr("Name") }
            ThemedTextField {
                objectName: "stepNameField"
                width: parent.width
                placeholderText: root.state.nameHint
                maximumLength: 50
                text: root.state.name
                onTextEdited: root.state.name = text
            }

            SectionLabel { text: qsTr("Time") }
            Rectangle {
                width: parent.width
                height: wheel.height
                radius: 14
                color: ThemeSwitcher.theme.background
                MinuteWheel {
                    id: wheel
                    objectName: "minuteWheel"
                    width: parent.width
                    value: root.state.minutes
                    active: root.state.explicitTime
                    onPicked: value => root.state.minutes = value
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
            Item {
                width: parent.width
                height: 40
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: ThemeSwitcher.theme.headlineMedium
                    font.pixelSize: 17
                    text: qsTr("No explicit time")
                }
                SwitchToggle {
                    objectName: "noExplicitTimeSwitch"
                    accessibleName: qsTr("No explicit time")
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    checked: root.state.noExplicitTime
                    onToggled: on => root.state.noExplicitTime = on
                }
            }

            SectionLabel { visible: root.state.editing; text: qsTr("Emoji") }
            Button {
                objectName: "emojiTile"
                visible: root.state.editing
                width: 120
                height: 120
                radius: 20
                color: ThemeSwitcher.theme.background
                onClicked: root.state.openEmojiPicker()
                Text {
                    objectName: "emojiTileEmoji"
                    visible: root.state.emoji !== ""
                    font.pixelSize: 56
                    text: root.state.emoji
                }
                Column {
                    visible: root.state.emoji === ""
                    spacing: 4
                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "plus"
                        size: 34
                        color: ThemeSwitcher.theme.primary
                    }
                    StyledText {
                        textStyle: ThemeSwitcher.theme.titleMedium
                        color: ThemeSwitcher.theme.onSurface
                        text: qsTr("Custom")
                    }
                }
            }

            SectionLabel { text: qsTr("AI Support") }
            Button {
                objectName: "aiSupportButton"
                width: parent.width
                height: 52
                radius: 26
                color: ThemeSwitcher.theme.secondary
                onClicked: root.state.aiSupport()
                StyledText {
                    textStyle: ThemeSwitcher.theme.labelLarge
                    font.pixelSize: 16
                    text: qsTr("AI Support 💡")
                }
            }
            StyledText {
                objectName: "subtaskCount"
                visible: root.state.subtaskCount > 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 14
                opacity: 0.7
                text: root.state.subtaskCount === 1 ? qsTr("1 subtask")
                                                    : qsTr("%1 subtasks").arg(root.state.subtaskCount)
            }
        }
    }

    Button {
        id: saveBar
        objectName: "saveStepButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 48
        height: 60
        radius: 30
        shadow: true
        color: ThemeSwitcher.theme.primary
        onClicked: root.state.save()
        StyledText {
            textStyle: ThemeSwitcher.theme.labelLarge
            text: qsTr("SAVE STEP")
        }
    }

    component SectionLabel: StyledText {
        textStyle: ThemeSwitcher.theme.titleMedium
        font.pixelSize: 15
        opacity: 0.8
    }
}
