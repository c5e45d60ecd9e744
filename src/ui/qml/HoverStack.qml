import QtQuick

// Floats an overlay over its content; by default centred horizontally, 92 % down.
Item {
    id: root
    default property alias content: base.data
    property Item overlay: null
    property real alignX: 0.5
    property real alignY: 0.92

    Item {
        id: base
        anchors.fill: parent
    }
    Item {
        id: overlayHost
        anchors.fill: parent
        children: root.overlay ? [root.overlay] : []
        onChildrenChanged: place()
        onWidthChanged: place()
        onHeightChanged: place()
        function place() {
            if (!root.overlay)
                return
            root.overlay.x = Qt.binding(() => (overlayHost.width - root.overlay.width) * root.alignX)
            root.overlay.y = Qt.binding(() => (overlayHost.height - root.overlay.height) * root.alignY)
        }
    }
}
