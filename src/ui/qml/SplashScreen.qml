import QtQuick
import Dayloom

// The first screen: the app icon (70 x 70, radius 15) above "Dayloom", centred on
// the surface colour.
Rectangle {
    id: root
    color: ThemeSwitcher.theme.surface

    // The launch starts once the first frame is on screen.
    FirstFrame {
        onDrawn: Launcher.splashShown()
    }

    Column {
        anchors.centerIn: parent
        spacing: 12
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 70
            height: 70
            radius: 15
            clip: true
            color: "transparent"
            Image {
                objectName: "appIcon"
                anchors.fill: parent
                source: Launcher.splashIcon
                sourceSize.width: Launcher.splashIconPixels
                sourceSize.height: Launcher.splashIconPixels
                smooth: true
            }
        }
        StyledText {
            objectName: "productName"
            anchors.horizontalCenter: parent.horizontalCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            text: "Dayloom"
        }
    }
}
