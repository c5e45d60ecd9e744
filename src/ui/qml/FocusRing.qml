import QtQuick
import Dayloom

// The ring around the control that has the keyboard focus: put one inside a
// control; it follows the control's shape and shows only while it has the focus.
Rectangle {
    id: root
    property real cornerRadius: parent && parent.radius !== undefined ? parent.radius : 8
    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -4
    z: 1000
    radius: cornerRadius + 4
    color: "transparent"
    border.width: 2
    border.color: ThemeSwitcher.theme.primary
    visible: parent ? parent.activeFocus : false
}
