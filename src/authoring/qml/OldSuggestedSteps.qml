import QtQuick
import Dayloom
import Dayloom.Authoring

// "Choose steps": the template's steps, picked in the preferred order; a picked
// step shows its pick number and a check. "CONTINUE" floats at the bottom.
Item {
    id: root
    objectName: "oldSuggestedSteps"
    property bool onboarding: false
    readonly property OldSuggestedStepsState state: OldSuggestedStepsState { onboarding: root.onboarding }
    readonly property color faint: Qt.rgba(ThemeSwitcher.theme.onSurface.r, ThemeSwitcher.theme.onSurface.g,
                                           ThemeSwitcher.theme.onSurface.b, 0.6)

    Rectangle {
        anchors.fill: parent
        color: ThemeSwitcher.theme.background
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 24
            y: 16
            width: parent.width - 48
            spacing: 10

            Item {
                width: parent.width
                height: 44
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: ThemeSwitcher.theme.headlineLarge
                    font.pixelSize: 30
                    text: qsTr("Choose steps")
                }
                ClosePageButton {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            StyledText {
                objectName: "suggestedRoutineName"
                width: parent.width
                textStyle: ThemeSwitcher.theme.headlineMedium
                font.pixelSize: 20
                color: ThemeSwitcher.theme.primary
                text: root.state.routineName
            }
            StyledText {
                width: parent.width
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 15
                opacity: 0.75
                text: qsTr("• Pick tasks in your preferred order") + "\n" + qsTr("• Add custom tasks on the next screen")
            }
            Item { width: 1; height: 4 }
            CustomMultiSelect {
                objectName: "suggestedStepsSelect"
                width: parent.width
                layout: "list"
                labels: root.state.names
                values: root.state.names
                onChanged: selection => root.state.setSelection(selection)
                activeBuilder: SuggestedRow { picked: true }
                inactiveBuilder: SuggestedRow { picked: false }
            }
        }
    }

    Button {
        objectName: "continueButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 48
        height: 60
        radius: 30
        shadow: true
        color: ThemeSwitcher.theme.primary
        onClicked: root.state.next()
        StyledText {
            textStyle: ThemeSwitcher.theme.labelLarge
            color: ThemeSwitcher.theme.onPrimary
            text: qsTr("CONTINUE")
        }
    }

    component SuggestedRow: Rectangle {
        id: rowBox
        property string label
        property var value
        property bool picked: false
        readonly property var detail: root.state.details[label] || ({})
        radius: 16
        color: ThemeSwitcher.theme.surface
        border.width: picked ? 2 : 0
        border.color: ThemeSwitcher.theme.primary
        Text {
            id: emojiText
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 22
            text: rowBox.detail.emoji || ""
        }
        StyledText {
            x: 52
            width: rowBox.width - 52 - tail.width - 24
            anchors.verticalCenter: parent.verticalCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 16
            color: ThemeSwitcher.theme.onSurface
            maximumLineCount: rowBox.picked ? 2 : 1
            elide: Text.ElideRight
            text: rowBox.label
        }
        Row {
            id: tail
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                textStyle: ThemeSwitcher.theme.titleMedium
                font.pixelSize: 15
                color: rowBox.picked ? ThemeSwitcher.theme.primary : root.faint
                text: rowBox.picked ? (root.state.pickNumbers[rowBox.label] || "") + "."
                                    : (rowBox.detail.minutes || 0) + qsTr(" min.")
            }
            Icon {
                visible: rowBox.picked
                anchors.verticalCenter: parent.verticalCenter
                name: "check"
                size: 18
                color: ThemeSwitcher.theme.primary
            }
        }
    }
}
