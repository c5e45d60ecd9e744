import QtQuick
import Dayloom

// A plain, non-scaling button with a close cross (or another icon) that runs its
// action or, without one, closes the current screen.
Button {
    id: root
    property var action: null
    property string icon: "close"
    property real size: 38
    objectName: "closePageButton"
    accessibleName: icon === "close" ? qsTr("Close") : qsTr("Back")
    plain: true
    noScale: true
    width: size
    height: size
    onClicked: {
        if (root.action)
            root.action()
        else
            Navigator.pop()
    }
    Icon {
        width: root.size
        height: root.size
        size: root.size
        name: root.icon
        color: Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                       ThemeSwitcher.theme.onBackground.b, 0.6)
    }
}
