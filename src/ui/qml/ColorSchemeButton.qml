import QtQuick
import Dayloom

// One colour of the picker: a circle in the theme's primary colour with a 2-point
// ring in its secondary colour and a soft primary glow; a check when selected.
Button {
    id: root
    property int themeId: 0
    property bool selected: false
    property real diameter: 45
    readonly property var look: ThemeSwitcher.themeOf(themeId)
    objectName: "colour" + ThemeSwitcher.colourName(themeId)
    accessibleName: ThemeSwitcher.colourName(themeId)
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: selected
    plain: true
    width: diameter
    height: diameter

    Item {
        width: root.diameter
        height: root.diameter
        Glow {
            anchors.fill: parent
            radius: width / 2
            blur: 10
            spread: 2
            color: Qt.rgba(root.look.primary.r, root.look.primary.g, root.look.primary.b, 0.6)
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: root.look.primary
            border.width: 2
            border.color: root.look.secondary
        }
        Icon {
            objectName: "selectedMark"
            visible: root.selected
            anchors.centerIn: parent
            size: Math.min(47, root.diameter * 0.8)
            name: "check"
            color: Qt.rgba(root.look.onPrimary.r, root.look.onPrimary.g, root.look.onPrimary.b, 0.6)
        }
    }
}
