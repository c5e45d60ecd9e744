import QtQuick
import Dayloom

// One item of the navigation bar: an icon above a 10-point label, in the full
// text colour when selected, at 30 % opacity otherwise.
Button {
    id: root
    property string icon: "routines"
    property string label
    property bool selected: false
    implicitWidth: 120
    height: 64
    noScale: true

    Column {
        spacing: 4
        opacity: root.selected ? 1 : 0.3
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.icon
            size: 26
            color: ThemeSwitcher.theme.onSurface
        }
        StyledText {
            anchors.horizontalCenter: parent.horizontalCenter
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.pixelSize: 10
            font.weight: Font.ExtraBold
            color: ThemeSwitcher.theme.onSurface
            text: root.label
        }
    }
}
