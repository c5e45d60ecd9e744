import QtQuick
import Dayloom

// A step in one line: its emoji (22 points), a 10-point gap and its name.
Row {
    id: root
    property string emoji
    property string name
    property color nameColor: ThemeSwitcher.theme.bodyLarge.color
    property color emojiColor: ThemeSwitcher.theme.onSurface
    spacing: root.emoji === "" ? 0 : 10
    StyledText {
        visible: root.emoji !== ""
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 22
        color: root.emojiColor
        text: root.emoji
    }
    StyledText {
        objectName: "stepName"
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - (root.emoji === "" ? 0 : 32)
        textStyle: ThemeSwitcher.theme.bodyLarge
        font.pixelSize: 16
        color: root.nameColor
        maximumLineCount: 1
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
        text: root.name
    }
}
