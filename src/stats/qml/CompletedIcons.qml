import QtQuick
import Dayloom

// The seven-day check row (oldest first): 45-point tiles 10 apart, today's with
// a border. With `interactive` a tap reports the day and its new value. Where
// seven such tiles do not fit, the tiles shrink (the gaps stay).
Item {
    id: root
    required property var values
    property bool interactive: false
    signal dayToggled(int index, bool value)
    readonly property real tile: width > 0 ? Math.min(45, Math.floor((width - 6 * 10) / 7)) : 45
    implicitWidth: 7 * 45 + 6 * 10
    implicitHeight: tile

    Row {
        id: row
        spacing: 10
        x: Math.round((root.width - implicitWidth) / 2)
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
                        size: root.tile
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
                        size: root.tile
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
