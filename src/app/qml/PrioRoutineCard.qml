import QtQuick
import Dayloom

// The highlighted card of the routine whose time is now (210 high, on the
// primary colour): step bars, now → planned end, name, first step, QUICK-START.
Rectangle {
    id: root
    required property var row
    signal quickStart()
    objectName: "prioRoutineCard"
    height: 210
    radius: 22
    color: ThemeSwitcher.theme.primary
    readonly property color ink: ThemeSwitcher.theme.onPrimary

    Column {
        x: 18
        y: 16
        width: parent.width - 36
        spacing: 9
        StepBars {
            width: parent.width
            bars: root.row.bars
            doneColor: root.ink
            openColor: Qt.rgba(1, 1, 1, 0.25)
        }
        Row {
            objectName: "prioTimeRow"
            spacing: 6
            StyledText {
                objectName: "prioStart"
                textStyle: ThemeSwitcher.theme.labelMedium
                font.pixelSize: 14
                color: root.ink
                text: root.row.startText
            }
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow"
                size: 16
                color: root.ink
            }
            StyledText {
                objectName: "prioEnd"
                textStyle: ThemeSwitcher.theme.labelMedium
                font.pixelSize: 14
                color: root.ink
                text: root.row.endText
            }
        }
        Item {
            width: parent.width
            height: Math.max(nameText.height, 30)
            StyledText {
                id: nameText
                objectName: "routineName"
                width: parent.width - timeText.width - 10
                anchors.verticalCenter: parent.verticalCenter
                textStyle: ThemeSwitcher.theme.headlineMedium
                font.pixelSize: 20
                color: root.ink
                font.strikeout: root.row.struck
                maximumLineCount: 2
                elide: Text.ElideRight
                text: root.row.name
            }
            StyledText {
                id: timeText
                objectName: "startTime"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                textStyle: ThemeSwitcher.theme.labelMedium
                font.pixelSize: 16
                color: root.ink
                text: root.row.timeText
            }
        }
        CardPrioStepRow {
            visible: root.row.hasFirstStep
            width: parent.width
            emoji: root.row.firstEmoji
            name: root.row.firstName
        }
    }
    Button {
        objectName: "quickStartButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        x: 14
        width: parent.width - 28
        height: 44
        radius: 14
        color: ThemeSwitcher.theme.tertiary
        onClicked: root.quickStart()
        StyledText {
            textStyle: ThemeSwitcher.theme.labelLarge
            font.pixelSize: 15
            font.letterSpacing: 1
            text: qsTr("QUICK-START")
        }
    }
}
