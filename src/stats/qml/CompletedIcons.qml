import QtQuick
import Dayloom

// The seven-day check row (oldest first): 45-point tiles 10 apart, today's with
// a border. With `interactive` a tap reports the day and its new value. A row
// wider than the space it is given shrinks to fit.
Item {
    id: root
    required property var values
    property bool interactive: false
    signal dayToggled(int index, bool value)
    implicitWidth: row.implicitWidth
    implicitHeight: 45 * row.scale

    Row {
        id: row
        spacing: 10
        scale: root.width > 0 ? Math.min(1, root.width / implicitWidth) : 1
        transformOrigin: Item.TopLeft
        x: (root.width - implicitWidth * scale) / 2
        Repeater {
            // By count, so that a changed tick redraws its tile instead of the row.
            model: root.values.length
            delegate: Loader {
                required property int index
                readonly property bool modelData: root.values[index]
                sourceComponent: index === 6 ? today : day
                Component {
                    id: day
                    CompletedIcon {
                        objectName: "dayIcon" + index
                        checked: modelData
                        size: 45
                        fillColor: Qt.rgba(ThemeSwitcher.theme.secondary.r, ThemeSwitcher.theme.secondary.g,
                                           ThemeSwitcher.theme.secondary.b, 0.15)
                        accentColor: ThemeSwitcher.theme.primary
                        interactive: root.interactive
                        onToggled: value => root.dayToggled(index, value)
                    }
                }
                Component {
                    id: today
                    CompletedBorderIcon {
                        objectName: "dayIcon" + index
                        checked: modelData
                        fillColor: Qt.rgba(ThemeSwitcher.theme.secondary.r, ThemeSwitcher.theme.secondary.g,
                                           ThemeSwitcher.theme.secondary.b, 0.15)
                        accentColor: ThemeSwitcher.theme.primary
                        interactive: root.interactive
                        onToggled: value => root.dayToggled(index, value)
                    }
                }
            }
        }
    }
}
