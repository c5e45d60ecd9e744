import QtQuick
import Dayloom
import Dayloom.Stats

// "Edit last 7 days": tick the days the routine was done, then save.
Item {
    id: root
    required property EditCompletionsState state
    implicitHeight: 380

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
        x: 24
        y: 28
        width: root.width - 48
        spacing: 14
        StyledText {
            objectName: "editTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            text: qsTr("Edit last 7 days")
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.pixelSize: 16
            text: qsTr("If you forget to mark your routine as complete, you can change it here.")
        }
        Item { width: 1; height: 10 }
        CompletedIcons {
            objectName: "editIcons"
            width: parent.width
            values: root.state.values
            interactive: true
            onDayToggled: (index, value) => root.state.toggle(index)
        }
    }
    Button {
        objectName: "saveChangesButton"
        x: 24
        width: root.width - 48
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 36
        height: 60
        radius: 30
        shadow: true
        color: ThemeSwitcher.theme.primary
        onClicked: root.state.save()
        StyledText {
            textStyle: ThemeSwitcher.theme.labelLarge
            text: qsTr("SAVE CHANGES")
        }
    }
}
