import QtQuick
import Dayloom

// A routine's card (142 high, on the surface colour): step bars, duration, name
// with its start time or done mark, and the first step.
Rectangle {
    id: root
    required property var row
    objectName: "routineCard"
    height: 142
    radius: 20
    color: ThemeSwitcher.theme.surface

    Column {
        x: 18
        y: 16
        width: parent.width - 36
        spacing: 9
        StepBars {
            width: parent.width
            bars: root.row.bars
        }
        StyledText {
            objectName: "durationText"
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.pixelSize: 13
            font.weight: Font.ExtraBold
            color: ThemeSwitcher.theme.primary
            text: root.row.durationText
        }
        Item {
            width: parent.width
            height: Math.max(nameText.height, 30)
            StyledText {
                id: nameText
                objectName: "routineName"
                width: parent.width - side.width - 10
                anchors.verticalCenter: parent.verticalCenter
                textStyle: ThemeSwitcher.theme.headlineMedium
                font.pixelSize: 20
                font.strikeout: root.row.struck
                maximumLineCount: 2
                elide: Text.ElideRight
                text: root.row.name
            }
            Item {
                id: side
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: root.row.struck ? 32 : timeText.width
                height: 32
                Loader {
                    active: root.row.struck
                    sourceComponent: Icon {
                        objectName: "doneIcon"
                        name: "done"
                        size: 32
                        color: ThemeSwitcher.theme.primary
                    }
                }
                StyledText {
                    id: timeText
                    objectName: "startTime"
                    visible: !root.row.struck && root.row.timeText !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: ThemeSwitcher.theme.labelMedium
                    font.pixelSize: 16
                    text: root.row.struck ? "" : root.row.timeText
                }
            }
        }
        CardStepRow {
            visible: root.row.hasFirstStep
            width: parent.width
            emoji: root.row.firstEmoji
            name: root.row.firstName
        }
    }
}
