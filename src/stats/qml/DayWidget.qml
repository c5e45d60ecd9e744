import QtQuick
import Dayloom

// A 55-point day square with its label; the selected day in the primary colour.
// With `interactive` a tap reports the label.
Button {
    id: root
    required property string label
    property bool selected: false
    property bool interactive: false
    signal picked(string label)
    width: 55
    height: 55
    radius: 14
    enabled: interactive
    noScale: !interactive
    color: selected ? ThemeSwitcher.theme.primary : ThemeSwitcher.theme.surface
    borderColor: selected ? Qt.rgba(1, 1, 1, 0.4) : "transparent"
    borderWidth: selected ? 2 : 0
    onClicked: root.picked(root.label)
    StyledText {
        objectName: "dayLabel"
        textStyle: ThemeSwitcher.theme.headlineMedium
        font.pixelSize: 16
        color: root.selected
               ? Qt.rgba(ThemeSwitcher.theme.onPrimary.r, ThemeSwitcher.theme.onPrimary.g,
                         ThemeSwitcher.theme.onPrimary.b, 0.5)
               : Qt.rgba(ThemeSwitcher.theme.onSurface.r, ThemeSwitcher.theme.onSurface.g,
                         ThemeSwitcher.theme.onSurface.b, 0.3)
        text: root.label
    }
}
