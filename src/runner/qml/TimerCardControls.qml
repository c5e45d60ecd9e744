import QtQuick
import Dayloom
import Dayloom.Runner

// The main step card: scheduled minutes, emoji, elapsed time, name, progress and
// the two rows of step buttons.
Rectangle {
    id: root
    required property TimerCardState card
    height: content.height + 28
    radius: 24
    color: ThemeSwitcher.theme.surface

    component RowButton: Button {
        property alias label: labelText.text
        height: 42
        radius: 21
        color: Qt.rgba(ThemeSwitcher.theme.primary.r, ThemeSwitcher.theme.primary.g,
                       ThemeSwitcher.theme.primary.b, 0.12)
        StyledText {
            id: labelText
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 14
            color: ThemeSwitcher.theme.primary
        }
    }

    Column {
        id: content
        x: 18
        y: 14
        width: parent.width - 36
        spacing: 9

        StyledText {
            objectName: "scheduledLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            textStyle: ThemeSwitcher.theme.titleMedium
            font.pixelSize: 14
            text: root.card.scheduledText
            MouseArea {
                objectName: "scheduledLabelArea"
                anchors.fill: parent
                onDoubleClicked: root.card.logNotifications()
            }
        }

        Rectangle {
            objectName: "emojiBox"
            visible: root.card.emoji !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            radius: 18
            color: ThemeSwitcher.theme.background
            Text {
                anchors.centerIn: parent
                font.pixelSize: 30
                text: root.card.emoji
            }
        }

        Text {
            objectName: "timeText"
            visible: root.card.showTime
            anchors.horizontalCenter: parent.horizontalCenter
            font.family: ThemeSwitcher.theme.monoFamily
            font.pixelSize: 38
            font.bold: true
            color: root.card.timeColor
            text: root.card.timeText
        }

        StyledText {
            objectName: "stepName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: root.card.largeName ? 34 : 22
            text: root.card.stepName
        }

        Rectangle {
            objectName: "progressBar"
            visible: root.card.showTime
            width: parent.width
            height: 10
            radius: 5
            color: ThemeSwitcher.theme.background
            Rectangle {
                objectName: "progressFill"
                width: parent.width * root.card.progress
                height: parent.height
                radius: 5
                color: ThemeSwitcher.theme.primary
            }
        }

        Row {
            width: parent.width
            spacing: 10
            RowButton {
                objectName: "rescheduleButton"
                width: resetButton.visible ? (parent.width - 10) / 2 : parent.width
                label: qsTr("Reschedule")
                onClicked: root.card.reschedule()
            }
            RowButton {
                id: resetButton
                objectName: "resetButton"
                visible: root.card.showTime
                width: (parent.width - 10) / 2
                label: qsTr("Reset timer")
                onClicked: root.card.resetTimer()
            }
        }

        Row {
            width: parent.width
            spacing: 10
            visible: addButton.visible || laterButton.visible
            RowButton {
                id: addButton
                objectName: "addTimeButton"
                visible: root.card.showAddTime
                width: laterButton.visible ? (parent.width - 10) / 2 : parent.width
                label: qsTr("Add 1 min.")
                onClicked: root.card.addMinute()
            }
            RowButton {
                id: laterButton
                objectName: "doLaterButton"
                visible: root.card.showDoLater
                width: addButton.visible ? (parent.width - 10) / 2 : parent.width
                label: qsTr("Do task later")
                onClicked: root.card.doLater()
            }
        }
    }
}
