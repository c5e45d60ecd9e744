import QtQuick

// A soft glow around a rounded box: rings of fading colour, drawn once for the
// box's corner radius as a nine-patch (TintedImageProvider) whose sides stretch
// along the box, so that it renders the same with and without a GPU.
Item {
    id: root
    property color color: "black"
    property real blur: 12
    property real spread: 0
    property real radius: 0
    // How far the glow reaches beyond the box; the corner radius as a
    // Rectangle of the box's size would draw it.
    readonly property real reach: spread + blur
    readonly property real corner: Math.max(0, Math.min(radius, width / 2, height / 2))
    // Never more than half the glow: the slices meet at most at its middle.
    readonly property int border: Math.floor(reach + corner)
    property bool complete: false
    Component.onCompleted: complete = true

    BorderImage {
        x: -root.reach
        y: -root.reach
        width: root.width + 2 * root.reach
        height: root.height + 2 * root.reach
        border.left: root.border
        border.right: root.border
        border.top: root.border
        border.bottom: root.border
        // Drawn once the glow's properties are set and the box has its size.
        source: !root.complete || root.width <= 0 || root.height <= 0 ? ""
                : "image://tinted/glow/" + root.blur + "/" + root.spread + "/" + root.corner + "/"
                  + String(root.color).replace("#", "")
        cache: true
    }
}
