import QtQuick
import Dayloom
import Dayloom.Runner

// Top of the run screen: "N steps left", then the music button, the step
// markers (or "Step N out of M") and the close button.
Column {
    id: root
    required property CompleteRoutineScreenState run
    spacing: 6

    StyledText {
        objectName: "stepsLeft"
        anchors.right: parent.right
        anchors.rightMargin: 20
        textStyle: ThemeSwitcher.theme.bodyLarge
        font.pixelSize: 15
        text: root.run.stepsLeftText
    }

    Item {
        width: parent.width
        height: 44

        Button {
            id: music
            objectName: "musicButton"
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            plain: true
            noScale: true
            accessibleName: qsTr("Background music")
            Accessible.role: Accessible.CheckBox
            Accessible.checkable: true
            Accessible.checked: root.run.musicPlaying
            onClicked: root.run.toggleMusic()
            Item {
                width: 40
                height: 40
                Rectangle { // the ripple while music plays
                    id: ripple
                    objectName: "musicRipple"
                    anchors.centerIn: parent
                    width: 40
                    height: 40
                    radius: 20
                    visible: root.run.musicPlaying
                    color: ThemeSwitcher.theme.primary
                    opacity: 0.25
                    SequentialAnimation on scale {
                        running: root.run.musicPlaying
                        loops: Animation.Infinite
                        NumberAnimation { from: 0.7; to: 1.15; duration: 900; easing.type: Easing.OutQuad }
                        NumberAnimation { from: 1.15; to: 0.7; duration: 900; easing.type: Easing.InQuad }
                    }
                }
                Icon {
                    anchors.centerIn: parent
                    size: 24
                    name: "music"
                    color: root.run.musicPlaying ? ThemeSwitcher.theme.primary : ThemeSwitcher.theme.onBackground
                }
            }
        }

        StandardStepper {
            objectName: "stepMarkers"
            visible: root.run.showMarkers
            anchors.left: music.right
            anchors.right: close.left
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            steps: root.run.stepCount
            current: root.run.currentIndex
        }

        StyledText {
            objectName: "stepCounter"
            visible: !root.run.showMarkers
            anchors.centerIn: parent
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 18
            text: root.run.stepCounterText
        }

        ClosePageButton {
            id: close
            objectName: "closeButton"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            size: 34
            accessibleName: qsTr("Cancel routine")
            action: function() { root.run.cancel() }
        }
    }
}
