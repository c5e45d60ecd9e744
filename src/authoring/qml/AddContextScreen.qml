import QtQuick
import Dayloom
import Dayloom.Authoring

// The routine editor's trigger sheet: "Add Trigger" with "Delete context", why a
// trigger helps, the field and the ready-made choices, and "SAVE".
Rectangle {
    id: root
    property var trigger: null
    property QtObject receiver: null
    property AddContextScreenState state: AddContextScreenState {
        trigger: root.trigger
        receiver: root.receiver
    }
    implicitHeight: 2000 // as tall as the sheet may be
    color: ThemeSwitcher.theme.surface
    radius: 20

    Flickable {
        anchors.fill: parent
        anchors.bottomMargin: 100
        contentHeight: column.height + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: column
            x: 24
            y: 28
            width: root.width - 48
            spacing: 14
            Item {
                width: parent.width
                height: 40
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - deleteText.implicitWidth - 36
                    textStyle: ThemeSwitcher.theme.headlineMedium
                    font.pixelSize: 28
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: qsTr("Add Trigger")
                }
                Button {
                    objectName: "deleteContext"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: deleteText.implicitWidth + 24
                    height: 34
                    radius: 17
                    color: Qt.rgba(ThemeSwitcher.theme.error.r, ThemeSwitcher.theme.error.g,
                                   ThemeSwitcher.theme.error.b, 0.12)
                    onClicked: root.state.deleteContext()
                    StyledText {
                        id: deleteText
                        textStyle: ThemeSwitcher.theme.labelLarge
                        font.pixelSize: 13
                        font.weight: Font.Bold
                        color: ThemeSwitcher.theme.error
                        text: qsTr("Delete context")
                    }
                }
            }
            StyledText {
                width: parent.width
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 16
                text: qsTr("How motivated you are for a routine depends on your context. Enter a trigger that happens right before your routine so your brain learns to associate the context with your new habit.")
            }
            StyledText {
                textStyle: ThemeSwitcher.theme.titleMedium
                text: qsTr("Trigger")
            }
            TriggerChoices {
                width: parent.width
                cardColor: ThemeSwitcher.theme.background
                state: root.state
            }
        }
    }
    Button {
        objectName: "saveTrigger"
        x: 24
        width: parent.width - 48
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        height: 60
        radius: 30
        shadow: true
        color: ThemeSwitcher.theme.primary
        onClicked: root.state.save()
        StyledText {
            textStyle: ThemeSwitcher.theme.labelLarge
            color: ThemeSwitcher.theme.onPrimary
            text: qsTr("SAVE")
        }
    }
}
