import QtQuick
import Dayloom

// One equal-width bar per step: steps done today in the strong colour.
Row {
    id: root
    property var bars: []
    property color doneColor: ThemeSwitcher.theme.primary
    property color openColor: Qt.rgba(0.5, 0.5, 0.5, 0.18)
    spacing: 4
    height: 6
    Repeater {
        model: root.bars
        delegate: Rectangle {
            required property var modelData
            width: root.bars.length > 0 ? (root.width - root.spacing * (root.bars.length - 1)) / root.bars.length : 0
            height: root.height
            radius: 3
            color: modelData ? root.doneColor : root.openColor
        }
    }
}
