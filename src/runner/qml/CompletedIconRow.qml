import QtQuick
import Dayloom

// A row of `count` checked day tiles, one per streak day.
Row {
    id: root
    required property int count
    spacing: 10
    Repeater {
        model: root.count
        Rectangle {
            objectName: "completedIcon"
            width: 45
            height: 45
            radius: 11
            color: Qt.rgba(ThemeSwitcher.theme.secondary.r, ThemeSwitcher.theme.secondary.g,
                           ThemeSwitcher.theme.secondary.b, 0.15)
            Icon {
                anchors.centerIn: parent
                name: "check"
                size: 20
                color: ThemeSwitcher.theme.primary
            }
        }
    }
}
