import QtQuick
import Dayloom
import Dayloom.Runner

// The bottom panel of a step card: the estimated finish and the START/PAUSE,
// checkmark and SKIP buttons.
Rectangle {
    id: root
    required property TimerCardState card
    height: 148
    color: ThemeSwitcher.theme.surface
    radius: 24

    component RoundButton: Button {
        property string iconName
        property alias label: caption.text
        property color fill: ThemeSwitcher.theme.secondary
        property color iconColor: ThemeSwitcher.theme.primary
        property real diameter: 56
        property string labelName
        width: 76
        height: diameter + 26
        plain: true
        Column {
            spacing: 4
            width: 76
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: diameter
                height: diameter
                radius: diameter / 2
                color: fill
                Icon {
                    anchors.centerIn: parent
                    name: iconName
                    size: diameter * 0.45
                    color: iconColor
                }
            }
            StyledText {
                id: caption
                objectName: labelName
                anchors.horizontalCenter: parent.horizontalCenter
                textStyle: ThemeSwitcher.theme.headlineMedium
                font.pixelSize: 13
                visible: text !== ""
            }
        }
    }

    StyledText {
        objectName: "finishText"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        textStyle: ThemeSwitcher.theme.bodyLarge
        font.pixelSize: 14
        text: root.card.finishText
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 34
        spacing: 28
        RoundButton {
            objectName: "startPauseButton"
            labelName: "startPauseLabel"
            anchors.verticalCenter: parent.verticalCenter
            iconName: root.card.running ? "pause" : "play"
            label: root.card.running ? qsTr("PAUSE") : qsTr("START")
            onClicked: root.card.startPause()
        }
        Item {
            width: 96
            height: 96
            anchors.verticalCenter: parent.verticalCenter
            RoundButton {
                objectName: "completeButton"
                anchors.centerIn: parent
                width: 96
                diameter: 84
                fill: ThemeSwitcher.theme.primary
                iconColor: "white"
                iconName: "check"
                accessibleName: qsTr("Complete step")
                onClicked: root.card.complete()
                // Pulses while the first-run guide points at it.
                SequentialAnimation on scale {
                    running: root.card.showGuide && root.card.active
                    loops: Animation.Infinite
                    NumberAnimation { from: 1.1; to: 0.9; duration: 1600; easing.type: Easing.InQuad }
                    NumberAnimation { from: 0.9; to: 1.1; duration: 1600; easing.type: Easing.InQuad }
                }
            }
        }
        RoundButton {
            objectName: "skipButton"
            labelName: "skipLabel"
            anchors.verticalCenter: parent.verticalCenter
            iconName: "close"
            label: qsTr("SKIP")
            onClicked: root.card.skip()
        }
    }
}
