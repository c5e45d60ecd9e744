import QtQuick
import Dayloom

// "FAQ" and the questions, each opening to its answer.
Column {
    id: root
    property var entries: []
    property int open: -1
    spacing: 8

    StyledText {
        objectName: "faqHeading"
        textStyle: ThemeSwitcher.theme.headlineMedium
        text: qsTr("FAQ")
    }
    Repeater {
        model: root.entries
        Rectangle {
            id: entry
            required property var modelData
            required property int index
            readonly property bool isOpen: root.open === index
            width: root.width
            height: entryColumn.height + 28
            radius: 10
            color: ThemeSwitcher.theme.surface
            Behavior on height { NumberAnimation { duration: 150 } }
            clip: true
            MouseArea {
                objectName: "faqQuestion" + entry.index
                anchors.fill: parent
                onClicked: root.open = entry.isOpen ? -1 : entry.index
            }
            Column {
                id: entryColumn
                x: 16
                y: 14
                width: parent.width - 32
                spacing: 8
                Item {
                    width: parent.width
                    height: question.implicitHeight
                    StyledText {
                        id: question
                        width: parent.width - 30
                        textStyle: ThemeSwitcher.theme.bodyLarge
                        font.pixelSize: 16
                        color: ThemeSwitcher.theme.onSurface
                        text: entry.modelData.question
                    }
                    Icon {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        name: entry.isOpen ? "up" : "down"
                        size: 20
                        color: ThemeSwitcher.theme.onSurface
                    }
                }
                StyledText {
                    objectName: "faqAnswer" + entry.index
                    visible: entry.isOpen
                    width: parent.width
                    textStyle: ThemeSwitcher.theme.bodyLarge
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Qt.rgba(ThemeSwitcher.theme.onSurface.r, ThemeSwitcher.theme.onSurface.g,
                                   ThemeSwitcher.theme.onSurface.b, 0.7)
                    text: entry.modelData.answer
                }
            }
        }
    }
}
