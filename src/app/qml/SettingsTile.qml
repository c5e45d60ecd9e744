import QtQuick
import Dayloom

// A full-width tappable tile on the surface colour with rounded corners.
Button {
    id: root
    property color tileColor: ThemeSwitcher.theme.surface
    default property alias tileContent: inner.data
    centred: false
    radius: 10
    color: tileColor
    implicitHeight: inner.childrenRect.height + 32
    Item {
        id: inner
        x: 16
        y: 16
        width: root.width - 32
        height: childrenRect.height
    }
}
