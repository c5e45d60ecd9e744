import QtQuick
import Dayloom
import Dayloom.Authoring
import Dayloom.Stats

// The top of the routine screen: name and edit icon, the time it would take if
// started now, the last seven days, the voice-reminder switches and the trigger.
Column {
    id: root
    required property RoutineScreenState state
    spacing: 22

    Item {
        width: root.width
        height: Math.max(nameText.implicitHeight, 44)
        StyledText {
            id: nameText
            objectName: "routineName"
            width: parent.width - 56
            anchors.verticalCenter: parent.verticalCenter
            textStyle: ThemeSwitcher.theme.headlineLarge
            maximumLineCount: 2
            elide: Text.ElideRight
            text: root.state.name
        }
        Button {
            objectName: "editRoutine"
            accessibleName: qsTr("Edit routine")
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: 22
            color: ThemeSwitcher.theme.surface
            onClicked: root.state.edit()
            Icon {
                name: "pen"
                size: 22
                color: ThemeSwitcher.theme.onSurface
            }
        }
    }

    Column {
        width: root.width
        spacing: 4
        StyledText {
            textStyle: ThemeSwitcher.theme.bodyLarge
            text: qsTr("If you start now")
        }
        StyledText {
            objectName: "timeRange"
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 26
            color: ThemeSwitcher.theme.primary
            text: root.state.timeRange
        }
    }

    Column {
        width: root.width
        spacing: 10
        StyledText {
            textStyle: ThemeSwitcher.theme.titleMedium
            text: qsTr("Last 7 days")
        }
        CompletedIcons {
            objectName: "lastSevenDays"
            width: root.width
            values: root.state.lastSevenDays
            MouseArea {
                objectName: "lastSevenDaysArea"
                anchors.fill: parent
                onClicked: root.state.editLastSevenDays()
            }
        }
    }

    Column {
        width: root.width
        spacing: 12
        StyledText {
            textStyle: ThemeSwitcher.theme.titleMedium
            text: qsTr("Set voice reminders for each step")
        }
        Row {
            spacing: 16
            Repeater {
                model: [
                    { key: "halftime", label: qsTr("At halftime") },
                    { key: "end", label: qsTr("At 30s left") }
                ]
                delegate: Rectangle {
                    id: choice
                    required property var modelData
                    readonly property bool on: modelData.key === "halftime" ? root.state.halftimeReminder
                                                                            : root.state.endReminder
                    width: (root.width - 16) / 2
                    height: 60
                    radius: 16
                    color: ThemeSwitcher.theme.surface
                    StyledText {
                        x: 16
                        width: parent.width - 16 - toggle.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: ThemeSwitcher.theme.bodyLarge
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        text: choice.modelData.label
                    }
                    SwitchToggle {
                        id: toggle
                        objectName: choice.modelData.key + "Switch"
                        accessibleName: choice.modelData.label
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        checked: choice.on
                        onToggled: value => {
                            if (choice.modelData.key === "halftime")
                                root.state.halftimeReminder = value
                            else
                                root.state.endReminder = value
                        }
                    }
                }
            }
        }
    }

    Column {
        visible: root.state.hasTrigger
        width: root.width
        spacing: 10
        StyledText {
            textStyle: ThemeSwitcher.theme.titleMedium
            text: qsTr("Trigger")
        }
        Rectangle {
            width: root.width
            height: triggerText.implicitHeight + 32
            radius: 16
            color: ThemeSwitcher.theme.surface
            StyledText {
                id: triggerText
                objectName: "routineTrigger"
                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 17
                text: root.state.trigger
            }
        }
    }
}
