import QtQuick
import Dayloom

// One step-time suggestion: the step, its planned and today's minutes, and three
// minute buttons; the chosen one has a border.
Rectangle {
    id: root
    required property var card
    signal chosen(int minutes)
    objectName: "adaptCard" + card.index
    height: column.height + 32
    radius: 16
    color: ThemeSwitcher.theme.surface

    Column {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 10

        Row {
            spacing: 10
            width: column.width
            Text {
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 24
                text: root.card.emoji
            }
            StyledText {
                objectName: "adaptName" + root.card.index
                anchors.verticalCenter: parent.verticalCenter
                width: column.width - 40
                textStyle: ThemeSwitcher.theme.headlineMedium
                font.pixelSize: 17
                maximumLineCount: 2
                elide: Text.ElideRight
                text: root.card.name
            }
        }
        Row {
            spacing: 18
            StyledText {
                objectName: "adaptPlanned" + root.card.index
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 14
                text: root.card.plannedText
            }
            StyledText {
                objectName: "adaptToday" + root.card.index
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 14
                font.weight: Font.Bold
                text: root.card.todayText
            }
        }
        Row {
            spacing: 8
            Repeater {
                model: root.card.options
                Button {
                    required property var modelData
                    required property int index
                    objectName: "adaptOption" + root.card.index + "_" + index
                    width: (column.width - 16) / 3
                    height: 42
                    radius: 21
                    color: modelData.selected ? Qt.rgba(ThemeSwitcher.theme.primary.r, ThemeSwitcher.theme.primary.g,
                                                        ThemeSwitcher.theme.primary.b, 0.18)
                                              : ThemeSwitcher.theme.background
                    borderColor: ThemeSwitcher.theme.primary
                    borderWidth: modelData.selected ? 2 : 0
                    onClicked: root.chosen(modelData.minutes)
                    StyledText {
                        objectName: "adaptOptionText" + root.card.index + "_" + index
                        textStyle: ThemeSwitcher.theme.headlineMedium
                        font.pixelSize: 15
                        text: modelData.text
                    }
                }
            }
        }
    }
}
