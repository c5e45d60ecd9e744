import QtQuick
import Dayloom

// The app's one tappable surface: shrinks to 0.9 and fades to 0.65 while pressed
// (200 ms, linear), ticks the haptic engine on release, then emits clicked().
// From the keyboard it is reached with Tab and pressed with Enter, with a
// focus ring while focused. Screen readers see a button named accessibleName,
// or, without one, by the first text shown inside it.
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
    property string accessibleName: ""
    default property alias content: holder.data
    readonly property bool down: area.pressed
    signal clicked()

    function press() {
        Device.lightImpact()
        root.clicked()
    }
    // The first visible text among the items (the label of a text button).
    function shownText(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!child.visible)
                continue
            if (typeof child.text === "string" && child.text !== "")
                return child.text
            const inner = shownText(child)
            if (inner !== "")
                return inner
        }
        return ""
    }

    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName !== "" ? accessibleName : shownText(holder)
    Accessible.focusable: true
    Accessible.onPressAction: press()
    Keys.onReturnPressed: press()
    Keys.onEnterPressed: press()

    implicitWidth: plain ? holder.childrenRect.width : 50
    implicitHeight: plain ? holder.childrenRect.height : 60
    scale: area.pressed && !noScale ? 0.9 : 1.0
    opacity: area.pressed ? 0.65 : 1.0
    Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.Linear } }
    Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.Linear } }

    // Made only for a button with a shadow (most have none).
    Loader {
        active: !root.plain && root.shadow
        anchors.fill: parent
        sourceComponent: Glow {
            radius: root.radius
            blur: 12
            color: root.color.a > 0 ? Qt.rgba(root.color.r, root.color.g, root.color.b, 0.5)
                                    : Qt.rgba(ThemeSwitcher.theme.hover.r, ThemeSwitcher.theme.hover.g,
                                              ThemeSwitcher.theme.hover.b, 0.6)
        }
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
        onClicked: root.press()
    }
    FocusRing {}
}
