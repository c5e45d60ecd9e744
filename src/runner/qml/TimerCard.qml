import QtQuick
import Dayloom
import Dayloom.Runner

// One page of the run: the previous-step bar, the main card, the next step, the
// AI support button, the guide or the notes, and the bottom panel.
Item {
    id: root
    required property TimerCardState card

    Flickable {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: panel.top
        contentHeight: column.height + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 20
            width: parent.width - 40
            spacing: 10

            Button {
                objectName: "previousButton"
                visible: root.card.showPrevious
                width: column.width
                height: 58
                radius: 16
                centred: false
                color: ThemeSwitcher.theme.surface
                onClicked: root.card.previous()
                Row {
                    x: 14
                    y: (58 - height) / 2
                    spacing: 10
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "back"
                        size: 18
                        color: ThemeSwitcher.theme.primary
                    }
                    Column {
                        width: column.width - 60
                        StyledText {
                            textStyle: ThemeSwitcher.theme.bodyLarge
                            font.pixelSize: 13
                            text: qsTr("Previous Step")
                        }
                        StyledText {
                            objectName: "previousStepName"
                            width: parent.width
                            textStyle: ThemeSwitcher.theme.headlineMedium
                            font.pixelSize: 15
                            font.strikeout: true
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            text: root.card.previousStepName
                        }
                    }
                }
            }

            TimerCardControls {
                card: root.card
                width: column.width
            }

            Rectangle {
                objectName: "nextStepBox"
                width: column.width
                height: nextColumn.height + 24
                radius: 16
                color: ThemeSwitcher.theme.surface
                Column {
                    id: nextColumn
                    x: 16
                    y: 12
                    width: parent.width - 32
                    spacing: 4
                    StyledText {
                        textStyle: ThemeSwitcher.theme.titleMedium
                        font.pixelSize: 14
                        text: qsTr("Next Step")
                    }
                    StyledText {
                        objectName: "nextStepText"
                        width: parent.width
                        textStyle: ThemeSwitcher.theme.headlineMedium
                        font.pixelSize: 17
                        text: root.card.nextStepText
                    }
                }
            }

            Button {
                objectName: "aiSupportButton"
                width: column.width
                height: 48
                radius: 24
                color: ThemeSwitcher.theme.secondary
                onClicked: root.card.aiSupport()
                StyledText {
                    textStyle: ThemeSwitcher.theme.labelLarge
                    font.pixelSize: 16
                    text: qsTr("AI Support 💡")
                }
            }

            Column {
                objectName: "guide"
                visible: root.card.showGuide
                width: column.width
                spacing: 4
                StyledText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    textStyle: ThemeSwitcher.theme.headlineMedium
                    font.pixelSize: 18
                    text: qsTr("Tap on the checkmark")
                }
                StyledText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    textStyle: ThemeSwitcher.theme.headlineMedium
                    font.pixelSize: 18
                    text: qsTr("to complete a task")
                }
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "check"
                    size: 64
                    color: ThemeSwitcher.theme.primary
                }
            }

            Column {
                objectName: "notes"
                visible: !root.card.showGuide
                width: column.width
                spacing: 8
                StyledText {
                    textStyle: ThemeSwitcher.theme.headlineMedium
                    font.pixelSize: 18
                    text: qsTr("Notes")
                }
                Button {
                    objectName: "notesBox"
                    width: parent.width
                    height: Math.max(52, notesRow.height + 24)
                    radius: 16
                    centred: false
                    color: ThemeSwitcher.theme.surface
                    onClicked: root.card.openNotes()
                    Row {
                        id: notesRow
                        x: 14
                        y: 12
                        spacing: 8
                        Icon {
                            visible: root.card.notes === ""
                            name: "pen"
                            size: 18
                            color: ThemeSwitcher.theme.onSurface
                        }
                        StyledText {
                            objectName: "notesText"
                            width: column.width - 60
                            textStyle: ThemeSwitcher.theme.bodyLarge
                            font.pixelSize: 15
                            text: root.card.notes === "" ? qsTr("Add notes") : root.card.notes
                        }
                    }
                }
            }
        }
    }

    TimerCardPanel {
        id: panel
        card: root.card
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
