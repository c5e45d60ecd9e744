import QtQuick
import Dayloom
import Dayloom.Runner

// The week of check-ins: seven columns, the short day name above a circle,
// filled orange with a check-mark on days with a check-in.
Row {
    id: root
    required property StreakScreenState state
    readonly property color orange: Qt.rgba(255 / 255, 116 / 255, 36 / 255, 1)
    readonly property color ink: ThemeSwitcher.theme.onBackground
    spacing: 6
    Repeater {
        model: root.state.weekDays
        Column {
            required property var modelData
            objectName: modelData.checked ? "checkedDay" : "uncheckedDay"
            spacing: 6
            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 14
                text: modelData.label
            }
            Rectangle {
                width: 42
                height: 42
                radius: 21
                color: modelData.checked ? root.orange : "transparent"
                border.width: modelData.checked ? 0 : 3
                border.color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.1)
                Icon {
                    visible: modelData.checked
                    anchors.centerIn: parent
                    name: "check"
                    size: 20
                    color: "white"
                }
            }
        }
    }
}
