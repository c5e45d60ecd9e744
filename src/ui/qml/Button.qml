import QtQuick
import Dayloom

// The app's one tappable surface: shrinks to 0.9 and fades to 0.65 while pressed
// (200 ms, linear), ticks the haptic engine on release, then emits clicked().
Item {
    id: root
    property color color: "transparent"
    property bool shadow: false
    property real radius: 20
    property bool plain: false
    property bool noScale: false
    property bool centred: true
    property color borderColor: "transparent"
    property real borderWidth: 0
    default property alias content: holder.data
    readonly property bool down: area.pressed
    signal clicked()

    implicitWidth: plain ? holder.childrenRect.width : 50
    implicitHeight: plain ? holder.childrenRect.height : 60
    scale: area.pressed && !noScale ? 0.9 : 1.0
    opacity: area.pressed ? 0.65 : 1.0
    Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.Linear } }
    Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.Linear } }

    Glow {
        visible: !root.plain && root.shadow
        anchors.fill: parent
        radius: root.radius
        blur: 12
        color: root.color.a > 0 ? Qt.rgba(root.color.r, root.color.g, root.color.b, 0.5)
                                : Qt.rgba(ThemeSwitcher.theme.hover.r, ThemeSwitcher.theme.hover.g,
                                          ThemeSwitcher.theme.hover.b, 0.6)
    }
    Rectangle {
        visible: !root.plain
        anchors.fill: parent
        color: root.color
        radius: root.radius
        border.color: root.borderColor
        border.width: root.borderWidth
    }
    Item {
        id: holder
        x: root.centred && !root.plain ? (root.width - childrenRect.width) / 2 : 0
        y: root.centred && !root.plain ? (root.height - childrenRect.height) / 2 : 0
        width: root.plain || !root.centred ? root.width : childrenRect.width
        height: root.plain || !root.centred ? root.height : childrenRect.height
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: {
            Device.lightImpact()
            root.clicked()
        }
    }
}
