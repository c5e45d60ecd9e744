import QtQuick
import Dayloom
import Dayloom.Authoring

// The routine editor page: delete (editing), title with the total time and a
// close button, name, trigger (editing), days or Flexible, reminder time
// (editing), the steps with the plus button, and the floating save bar.
Item {
    id: root
    objectName: "createRoutineScreen"
    property bool editing: false
    property var routine: undefined
    property bool onboarding: false
    readonly property CreateRoutineScreenState state: CreateRoutineScreenState {
        editing: root.editing
        routine: root.routine
        onboarding: root.onboarding
    }
    readonly property color faint: Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                                           ThemeSwitcher.theme.onBackground.b, 0.55)

    Timer { // after the first frame
        interval: 0
        running: true
        onTriggered: root.state.shown()
    }

    Rectangle {
        anchors.fill: parent
        color: ThemeSwitcher.theme.background
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.height + 140
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        MouseArea { // a tap outside the name field takes the keyboard focus away
            width: parent.width
            height: Math.max(flick.contentHeight, root.height)
            onClicked: root.forceActiveFocus()
        }

        Column {
            id: column
            x: 24
            y: 16
            width: flick.width - 48
            spacing: 12

            Button {
                objectName: "deleteRoutineButton"
                accessibleName: qsTr("Delete routine")
                visible: root.state.canDelete
                plain: true
                Icon { name: "trash"; size: 28; color: ThemeSwitcher.theme.error }
                onClicked: root.state.askDelete()
            }

            Item {
                width: parent.width
                height: 56
                StyledText {
                    objectName: "routineEditorTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: ThemeSwitcher.theme.headlineLarge
                    font.pixelSize: 32
                    text: root.state.title
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 14
                    StyledText {
                        objectName: "routineDuration"
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignRight
                        textStyle: ThemeSwitcher.theme.titleMedium
                        font.pixelSize: 14
                        lineHeight: 0.95
                        color: ThemeSwitcher.theme.primary
                        text: root.state.durationText
                    }
                    ClosePageButton { anchors.verticalCenter: parent.verticalCenter }
                }
            }

            SectionLabel { text: qsTr("Name") }
            ThemedTextField {
                id: nameField
                objectName: "routineNameField"
                width: parent.width
                placeholderText: qsTr("Morning Routine")
                maximumLength: root.state.nameLimit
                text: root.state.name
                onTextEdited: root.state.name = text
            }
            StyledText {
                objectName: "nameCounter"
                width: parent.width
                horizontalAlignment: Text.AlignRight
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 12
                color: root.faint
                text: nameField.length + "/" + root.state.nameLimit
            }

            SectionLabel { visible: root.state.editing; text: qsTr("Trigger") }
            OutlinedRowButton {
                objectName: "triggerButton"
                visible: root.state.editing
                text: root.state.triggerText
                hint: !root.state.hasTrigger
                onClicked: root.state.openTrigger()
            }

            SectionLabel { text: qsTr("Days") }
            CustomMultiSelect {
                objectName: "daysSelect"
                width: parent.width
                labels: root.state.dayLabels
                values: root.state.dayValues
                initial: root.state.weekdays
                activeColor: root.state.flexible
                             ? Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                                       ThemeSwitcher.theme.onBackground.b, 0.3)
                             : ThemeSwitcher.theme.primary
                onChanged: selection => root.state.setWeekdays(selection)
            }

            StyledText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 14
                color: root.faint
                text: qsTr("or")
            }
            Item {
                width: parent.width
                height: 40
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: ThemeSwitcher.theme.headlineMedium
                    font.pixelSize: 17
                    text: qsTr("Flexible")
                }
                SwitchToggle {
                    objectName: "flexibleSwitch"
                    accessibleName: qsTr("Flexible")
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    checked: root.state.flexible
                    onToggled: on => root.state.flexible = on
                }
            }

            SectionLabel { visible: root.state.editing; text: qsTr("Reminder time") }
            OutlinedRowButton {
                objectName: "reminderButton"
                visible: root.state.editing
                text: root.state.startTimeText
                onClicked: root.state.openReminder()
            }

            Item {
                width: parent.width
                height: 36
                StyledText {
                    objectName: "stepCount"
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: ThemeSwitcher.theme.headlineMedium
                    font.pixelSize: 19
                    text: root.state.stepCountText
                }
                StyledText {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: ThemeSwitcher.theme.bodyLarge
                    font.pixelSize: 13
                    color: root.faint
                    text: qsTr("Press & hold step to reorder")
                }
            }

            RoutineStepList {
                objectName: "routineSteps"
                width: parent.width
                model: root.state.steps
                onMoved: (from, to) => root.state.moveStep(from, to)
            }

            Button {
                objectName: "addStepButton"
                accessibleName: qsTr("Add step")
                visible: root.state.canAddStep
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                radius: 32
                color: ThemeSwitcher.theme.surface
                onClicked: root.state.addStep()
                Icon { name: "plus"; size: 30; color: ThemeSwitcher.theme.primary }
            }
        }
    }

    Button {
        objectName: "saveRoutineButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 48
        height: 60
        radius: 30
        shadow: true
        color: ThemeSwitcher.theme.primary
        onClicked: root.state.save()
        StyledText {
            textStyle: ThemeSwitcher.theme.labelLarge
            color: ThemeSwitcher.theme.onPrimary
            text: root.state.saveText
        }
    }

    Rectangle {
        objectName: "loadingOverlay"
        anchors.fill: parent
        visible: root.state.loading
        color: Qt.rgba(ThemeSwitcher.theme.background.r, ThemeSwitcher.theme.background.g,
                       ThemeSwitcher.theme.background.b, 0.5)
        MouseArea { anchors.fill: parent }
        Spinner {
            anchors.centerIn: parent
            color: ThemeSwitcher.theme.primary
        }
    }

    component SectionLabel: StyledText {
        textStyle: ThemeSwitcher.theme.titleMedium
        font.pixelSize: 15
        opacity: 0.8
    }
}
