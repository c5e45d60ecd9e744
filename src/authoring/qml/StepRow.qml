import QtQuick
import Dayloom

// A compact step line of the home screen's routine cards: the emoji (22), a
// 10-point gap and the name on one line; a step without an emoji shows only its name.
Item {
    id: root
    required property string emoji
    required property string name
    property color emojiColor: ThemeSwitcher.theme.onSurface
    property color nameColor: ThemeSwitcher.theme.onSurface
    readonly property real nameX: root.emoji === "" ? 0 : emojiText.implicitWidth + 10
    implicitWidth: nameX + nameText.implicitWidth
    implicitHeight: Math.max(emojiText.implicitHeight, nameText.implicitHeight)

    Text {
        id: emojiText
        objectName: "stepRowEmoji"
        visible: root.emoji !== ""
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 22
        color: root.emojiColor
        text: root.emoji
    }
    StyledText {
        id: nameText
        objectName: "stepRowName"
        x: root.nameX
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, root.width - root.nameX)
        textStyle: ThemeSwitcher.theme.bodyLarge
        font.pixelSize: 15
        color: root.nameColor
        maximumLineCount: 1
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        text: root.name
    }
}
