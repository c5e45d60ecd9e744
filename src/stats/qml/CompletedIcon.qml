import QtQuick
import Dayloom

// A day tile: filled square with the accent check-mark when checked. Taps
// report the negated state, and only when the tile is interactive.
Rectangle {
    id: root
    property bool checked: false
    property real size: 45
    property color fillColor: "transparent"
    property color accentColor: ThemeSwitcher.theme.primary
    property bool interactive: false
    signal toggled(bool value)
    width: size
    height: size
    radius: Math.min(12, size / 4)
    color: fillColor.a > 0 ? fillColor : Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.3)

    Icon {
        objectName: "checkmark"
        visible: root.checked
        anchors.centerIn: parent
        name: "check"
        size: 20
        color: root.accentColor
    }
    MouseArea {
        anchors.fill: parent
        enabled: root.interactive
        onClicked: root.toggled(!root.checked)
    }
}
