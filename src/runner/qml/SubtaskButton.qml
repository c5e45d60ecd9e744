import QtQuick
import Dayloom
import Dayloom.Runner

// A checklist row: "N. name" (struck through and faded when done) and a check
// icon at the right. The icon toggles; the row opens the subtask editor.
Rectangle {
    id: root
    required property SubtaskButtonState state
    implicitHeight: 56
    radius: 14
    color: ThemeSwitcher.theme.surface

    Button {
        objectName: "subtaskRow"
        anchors.fill: parent
        plain: true
        noScale: true
        onClicked: root.state.edit()
        StyledText {
            objectName: "subtaskLabel"
            x: 16
            width: root.width - 70
            anchors.verticalCenter: parent.verticalCenter
            opacity: root.state.done ? 0.3 : 1
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 16
            font.strikeout: root.state.done
            maximumLineCount: 2
            elide: Text.ElideRight
            text: root.state.label
        }
    }
    Button {
        objectName: "subtaskCheck"
        accessibleName: qsTr("Done")
        Accessible.role: Accessible.CheckBox
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        height: 34
        plain: true
        onClicked: root.state.toggle()
        Rectangle {
            width: 34
            height: 34
            radius: 17
            color: root.state.done ? ThemeSwitcher.theme.primary : "transparent"
            border.width: root.state.done ? 0 : 2
            border.color: Qt.rgba(ThemeSwitcher.theme.onSurface.r, ThemeSwitcher.theme.onSurface.g,
                                  ThemeSwitcher.theme.onSurface.b, 0.35)
            Icon {
                visible: root.state.done
                anchors.centerIn: parent
                name: "check"
                size: 18
                color: ThemeSwitcher.theme.onPrimary
            }
        }
    }
}
