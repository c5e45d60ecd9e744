import QtQuick
import Dayloom
import Dayloom.Authoring

// Names one subtask: "N. Subtask", a trash icon, the name field and
// "SAVE CHANGES". The receiver gets the answer and closes the sheet.
Rectangle {
    id: root
    required property int index
    required property string name
    required property QtObject receiver
    readonly property CreateSubtaskState state: CreateSubtaskState {
        index: root.index
        text: root.name
        receiver: root.receiver
    }
    implicitHeight: column.height + 56
    color: ThemeSwitcher.theme.surface
    radius: 20

    Column {
        id: column
        x: 24
        y: 28
        width: parent.width - 48
        spacing: 20

        Item {
            width: parent.width
            height: 36
            StyledText {
                objectName: "subtaskTitle"
                anchors.verticalCenter: parent.verticalCenter
                textStyle: ThemeSwitcher.theme.headlineMedium
                text: root.state.title
            }
            Button {
                objectName: "deleteSubtaskButton"
                accessibleName: qsTr("Delete subtask")
                anchors.right: parent.right
                plain: true
                width: 36
                height: 36
                onClicked: root.state.remove()
                Icon { name: "trash"; size: 30; color: ThemeSwitcher.theme.error; x: 3; y: 3 }
            }
        }
        ThemedTextField {
            objectName: "subtaskField"
            width: parent.width
            placeholderText: qsTr("A subtask...")
            maximumLength: 60
            text: root.state.text
            onTextEdited: root.state.text = text
        }
        Button {
            objectName: "saveSubtaskButton"
            width: parent.width
            height: 60
            radius: 30
            shadow: true
            color: ThemeSwitcher.theme.primary
            onClicked: root.state.saveChanges()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                text: qsTr("SAVE CHANGES")
            }
        }
    }
}
