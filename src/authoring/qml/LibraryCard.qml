import QtQuick
import Dayloom

// A library template: its name as a heading, its description below and its
// emoji large at the right; a tap emits tapped().
Button {
    id: root
    property string name
    property string description
    property string emoji
    signal tapped()
    width: parent ? parent.width : 340
    height: Math.max(96, texts.implicitHeight + 36)
    radius: 20
    centred: false
    color: ThemeSwitcher.theme.surface
    onClicked: root.tapped()

    Column {
        id: texts
        x: 20
        width: root.width - 120
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        StyledText {
            width: parent.width
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 19
            color: ThemeSwitcher.theme.onSurface
            text: root.name
        }
        StyledText {
            width: parent.width
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.pixelSize: 14
            color: Qt.rgba(ThemeSwitcher.theme.onSurface.r, ThemeSwitcher.theme.onSurface.g,
                           ThemeSwitcher.theme.onSurface.b, 0.65)
            text: root.description
        }
    }
    Text {
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 46
        text: root.emoji
    }
}
