import QtQuick
import Dayloom
import Dayloom.Onboarding

// One answer of a question page: on the surface colour, or in the primary colour
// with a filled marker when chosen.
Rectangle {
    id: root
    property string label
    property var value
    property bool chosen: false
    property bool round: true // a round marker for one choice, a square one for several
    implicitHeight: Math.max(58, text.implicitHeight + 28)
    radius: 16
    color: chosen ? ThemeSwitcher.theme.primary : ThemeSwitcher.theme.surface

    Rectangle {
        id: marker
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        radius: root.round ? 11 : 6
        color: root.chosen ? ThemeSwitcher.theme.onPrimary : "transparent"
        border.width: 2
        border.color: root.chosen ? ThemeSwitcher.theme.onPrimary
                                  : Qt.rgba(ThemeSwitcher.theme.onSurface.r, ThemeSwitcher.theme.onSurface.g,
                                            ThemeSwitcher.theme.onSurface.b, 0.3)
        Icon {
            anchors.centerIn: parent
            visible: root.chosen
            name: "check"
            size: 14
            color: ThemeSwitcher.theme.primary
        }
    }
    Text {
        id: text
        anchors.left: marker.right
        anchors.leftMargin: 14
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.WordWrap
        font.family: ThemeSwitcher.theme.fontFamily
        font.pixelSize: 16
        font.weight: Font.Bold
        color: root.chosen ? ThemeSwitcher.theme.onPrimary : ThemeSwitcher.theme.onSurface
        text: root.label
    }
}
