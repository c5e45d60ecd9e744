import QtQuick

// A soft glow around a rounded box, drawn with rings of fading colour so that it
// renders the same with and without a GPU.
Item {
    id: root
    property color color: "black"
    property real blur: 12
    property real spread: 0
    property real radius: 0
    readonly property int rings: 6

    Repeater {
        model: root.rings
        Rectangle {
            required property int index
            readonly property real grow: root.spread + root.blur * (index + 1) / root.rings
            x: -grow
            y: -grow
            width: root.width + 2 * grow
            height: root.height + 2 * grow
            radius: root.radius + grow
            color: "transparent"
            border.width: root.blur / root.rings + 0.5
            border.color: Qt.rgba(root.color.r, root.color.g, root.color.b,
                                  root.color.a * 0.55 * Math.pow(1 - (index + 0.5) / root.rings, 2))
        }
    }
    Rectangle {
        x: -root.spread
        y: -root.spread
        width: root.width + 2 * root.spread
        height: root.height + 2 * root.spread
        radius: root.radius + root.spread
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a * 0.6)
    }
}
