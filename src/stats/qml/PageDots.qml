import QtQuick
import Dayloom

// One 12-point dot per page, 8 apart; the current one stands out and the
// change moves over 300 ms.
Row {
    id: root
    required property int count
    required property int current
    spacing: 8
    Repeater {
        model: root.count
        delegate: Rectangle {
            required property int index
            objectName: "pageDot"
            width: 12
            height: 12
            radius: 6
            color: Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                           ThemeSwitcher.theme.onBackground.b, index === root.current ? 0.8 : 0.1)
            Behavior on color { ColorAnimation { duration: 300; easing.type: Easing.InOutCubic } }
        }
    }
}
