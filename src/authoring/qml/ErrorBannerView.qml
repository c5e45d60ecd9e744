import QtQuick
import QtQuick.Window
import Dayloom
import Dayloom.Authoring

// The error banner of a screen: slides in from the top edge of the window,
// white bold text on the error colour with a faint error icon.
Item {
    id: root
    required property ErrorBanner banner
    // Drawn over the whole window, whatever the screen's own position.
    parent: Window.window ? Window.window.contentItem : root.parent
    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    height: 64
    z: 1000
    y: banner.shown ? 0 : -height - 10
    visible: root.banner.shown || y > -height - 10
    Behavior on y { NumberAnimation { duration: root.banner.slideMs; easing.type: Easing.OutCubic } }

    Rectangle {
        objectName: "errorBanner"
        anchors.fill: parent
        anchors.margins: 8
        radius: 14
        color: ThemeSwitcher.theme.error
        Icon {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            name: "error"
            size: 24
            color: Qt.rgba(1, 1, 1, 0.35)
        }
        StyledText {
            objectName: "errorBannerText"
            anchors.centerIn: parent
            textStyle: ThemeSwitcher.theme.labelLarge
            font.pixelSize: 16
            font.weight: Font.Bold
            color: "white"
            text: root.banner.text
        }
    }
}
