import QtQuick
import Dayloom
import Dayloom.Onboarding

// A statement on a surface card, with an optional check in front.
Rectangle {
    id: root
    property string text
    property bool check: false
    implicitHeight: label.implicitHeight + 36
    radius: 16
    color: ThemeSwitcher.theme.surface

    Rectangle {
        id: mark
        visible: root.check
        x: root.check ? 16 : 0
        anchors.verticalCenter: parent.verticalCenter
        width: root.check ? 30 : 0
        height: 30
        radius: 15
        color: ThemeSwitcher.theme.primary
        Icon { anchors.centerIn: parent; name: "check"; size: 16; color: ThemeSwitcher.theme.onPrimary }
    }
    StyledText {
        id: label
        anchors.left: mark.right
        anchors.leftMargin: root.check ? 14 : 20
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        textStyle: ThemeSwitcher.theme.bodyLarge
        font.pixelSize: 17
        color: ThemeSwitcher.theme.onSurface
        text: root.text
    }
}
