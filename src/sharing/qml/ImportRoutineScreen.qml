import QtQuick
import Dayloom
import Dayloom.Authoring
import Dayloom.Sharing

// "Import Routine": the shared routine in a card outlined in the primary
// colour (start time, name, length, steps) and "IMPORT ROUTINE" floating below.
Item {
    id: root
    objectName: "importRoutineScreen"
    required property var routine
    readonly property ImportRoutineScreenState state: ImportRoutineScreenState {
        routine: root.routine
    }
    implicitHeight: Math.min(720, header.height + card.height + 150)

    Rectangle {
        anchors.fill: parent
        color: ThemeSwitcher.theme.surface
        radius: 20
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 20
            color: parent.color
        }
    }
    Item {
        id: header
        width: parent.width
        height: 70
        StyledText {
            objectName: "importTitle"
            anchors.left: parent.left
            anchors.leftMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            text: qsTr("Import Routine")
        }
        ClosePageButton {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Flickable {
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 96
        width: parent.width
        contentHeight: card.height + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Rectangle {
            id: card
            objectName: "importCard"
            x: 20
            width: parent.width - 40
            height: cardColumn.height + 32
            radius: 20
            color: "transparent"
            border.width: 2
            border.color: ThemeSwitcher.theme.primary

            Column {
                id: cardColumn
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 8
                Text {
                    objectName: "importStartTime"
                    visible: root.state.startTimeText !== ""
                    font.family: ThemeSwitcher.theme.monoFamily
                    font.pixelSize: 22
                    color: ThemeSwitcher.theme.primary
                    text: root.state.startTimeText
                }
                StyledText {
                    objectName: "importName"
                    width: parent.width
                    textStyle: ThemeSwitcher.theme.headlineLarge
                    font.pixelSize: 24
                    text: root.state.name
                }
                StyledText {
                    objectName: "importDuration"
                    width: parent.width
                    textStyle: ThemeSwitcher.theme.bodyLarge
                    font.pixelSize: 15
                    text: root.state.durationText
                }
                Item { width: 1; height: 4 }
                Repeater {
                    model: root.state.steps
                    StepCard {
                        required property var modelData
                        width: cardColumn.width
                        card: modelData
                    }
                }
            }
        }
    }
    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 96
        Button {
            objectName: "importButton"
            anchors.centerIn: parent
            width: parent.width - 48
            height: 58
            radius: 29
            shadow: true
            color: ThemeSwitcher.theme.primary
            onClicked: root.state.importRoutine()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                text: qsTr("IMPORT ROUTINE")
            }
        }
    }
}
