import QtQuick
import Dayloom
import Dayloom.Authoring

// The steps of the routine screen: "N Steps" with "share routine", a step card
// per step (check button, hold-to-complete, tap to edit), the placeholder of a
// routine without steps, and "all steps done for today".
Column {
    id: root
    required property RoutineScreenState state
    spacing: 12

    Item {
        width: root.width
        height: 40
        StyledText {
            objectName: "stepsTitle"
            anchors.verticalCenter: parent.verticalCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            text: root.state.stepsTitle
        }
        Button {
            objectName: "shareRoutine"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: shareRow.implicitWidth + 24
            height: 36
            radius: 18
            color: Qt.rgba(ThemeSwitcher.theme.primary.r, ThemeSwitcher.theme.primary.g,
                           ThemeSwitcher.theme.primary.b, 0.12)
            onClicked: root.state.share()
            Row {
                id: shareRow
                spacing: 6
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "share"
                    size: 16
                    color: ThemeSwitcher.theme.primary
                }
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: ThemeSwitcher.theme.labelLarge
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: ThemeSwitcher.theme.primary
                    text: qsTr("share routine")
                }
            }
        }
    }

    Repeater {
        model: root.state.cards
        delegate: StepCard {
            required property var modelData
            required property int index
            objectName: "routineStep" + index
            width: root.width
            card: modelData
        }
    }

    Button { // a routine without steps
        objectName: "addFirstStep"
        visible: !root.state.hasSteps
        plain: true
        width: root.width
        height: placeholder.implicitHeight + 24
        onClicked: root.state.edit()
        Column {
            id: placeholder
            width: parent.width
            y: 12
            spacing: 8
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "plus"
                size: 64
                color: ThemeSwitcher.theme.primary
            }
            StyledText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: ThemeSwitcher.theme.bodyLarge
                text: qsTr("Please add at least\none step to your routine.")
            }
        }
    }

    Row {
        objectName: "allStepsDone"
        visible: root.state.allDone
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "done"
            size: 24
            color: ThemeSwitcher.theme.primary
        }
        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.weight: Font.Bold
            text: qsTr("all steps done for today")
        }
    }
}
