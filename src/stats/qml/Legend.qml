import QtQuick
import Dayloom

// "Less", the five intensity colours from low to high, "More".
Item {
    id: root
    required property var colors
    required property string leftText
    required property string rightText
    property real barHeight: 13
    implicitHeight: Math.max(left.implicitHeight, barHeight)

    StyledText {
        id: left
        objectName: "legendLeft"
        anchors.verticalCenter: parent.verticalCenter
        textStyle: ThemeSwitcher.theme.bodyLarge
        font.pixelSize: 18
        text: root.leftText
    }
    Row {
        id: bars
        anchors.left: left.right
        anchors.right: right.left
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Repeater {
            model: root.colors
            delegate: Rectangle {
                required property color modelData
                required property int index
                width: (bars.width - 4 * bars.spacing) / 5
                height: root.barHeight
                radius: index === 4 ? 6 : 0
                color: modelData
            }
        }
    }
    StyledText {
        id: right
        objectName: "legendRight"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        textStyle: ThemeSwitcher.theme.bodyLarge
        font.pixelSize: 18
        text: root.rightText
    }
}
