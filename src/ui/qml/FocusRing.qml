import QtQuick
import Dayloom

// The ring around the control that has the keyboard focus: put one inside a
// control; it follows the control's shape and exists only while it has the focus.
Loader {
    id: root
    property real cornerRadius: parent && parent.radius !== undefined ? parent.radius : 8
    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -4
    z: 1000
    active: parent ? parent.activeFocus : false
    visible: active
    sourceComponent: Rectangle {
        radius: root.cornerRadius + 4
        color: "transparent"
        border.width: 2
        border.color: ThemeSwitcher.theme.primary
    }
}
