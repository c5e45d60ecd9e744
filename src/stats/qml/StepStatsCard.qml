import QtQuick
import Dayloom

// A step's figures: emoji, name and planned minutes, then average and median
// time and the number of skips ("N/A" where there are none).
Rectangle {
    id: root
    required property var step
    readonly property color ink: ThemeSwitcher.theme.onSurface
    implicitHeight: content.implicitHeight + 28
    radius: 10
    color: Qt.rgba(ThemeSwitcher.theme.primary.r, ThemeSwitcher.theme.primary.g, ThemeSwitcher.theme.primary.b,
                   ThemeSwitcher.dark ? 0.12 : 0.06)

    component Figure: Item {
        property alias label: labelText.text
        property alias value: valueText.text
        property alias valueName: valueText.objectName
        width: parent.width
        height: 36
        StyledText {
            id: labelText
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - valueText.implicitWidth - 8
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.pixelSize: 15
        }
        StyledText {
            id: valueText
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 16
        }
    }
    component Divider: Rectangle {
        width: parent.width
        height: 1
        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.08)
    }

    Column {
        id: content
        x: 14
        y: 14
        width: root.width - 28
        Item {
            width: parent.width
            height: Math.max(emoji.implicitHeight, name.implicitHeight) + 8
            Text {
                id: emoji
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 26
                text: root.step.emoji
            }
            StyledText {
                id: name
                objectName: "stepName"
                anchors.left: emoji.right
                anchors.leftMargin: emoji.text === "" ? 0 : 10
                anchors.right: planned.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                textStyle: ThemeSwitcher.theme.headlineMedium
                font.pixelSize: 17
                maximumLineCount: 2
                elide: Text.ElideRight
                text: root.step.name
            }
            StyledText {
                id: planned
                objectName: "plannedMinutes"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 15
                text: root.step.planned
            }
        }
        Figure { label: qsTr("Average time needed: "); value: root.step.average; valueName: "averageTime" }
        Divider {}
        Figure { label: qsTr("Median time needed: "); value: root.step.median; valueName: "medianTime" }
        Divider {}
        Figure { label: qsTr("Number of skips: "); value: root.step.skips; valueName: "skipCount" }
    }
}
