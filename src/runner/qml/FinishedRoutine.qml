import QtQuick
import Dayloom
import Dayloom.Runner
import Dayloom.Stats

// After the last step: the party picture, the streak with one tile per streak
// day, sharing, the step-time suggestions and "DONE". Confetti falls as it opens.
Item {
    id: root
    required property FinishedRoutineState state

    Component.onCompleted: {
        Navigator.setBackAllowed(false)
        confetti.start()
    }

    Rectangle {
        anchors.fill: parent
        color: ThemeSwitcher.theme.background
    }

    Flickable {
        objectName: "finishedScroll"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: doneBar.top
        contentHeight: column.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 24
            y: 32
            width: parent.width - 48
            spacing: 14

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                height: 150
                width: 180
                fillMode: Image.PreserveAspectFit
                sourceSize.height: 300
                source: "qrc:/assets/elements/party_flat.svg"
            }
            StyledText {
                objectName: "finishedTitle"
                width: column.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: ThemeSwitcher.theme.headlineLarge
                text: qsTr("Amazing job!")
            }
            StyledText {
                objectName: "streakText"
                width: column.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 17
                text: root.state.streakText
            }
            Row {
                objectName: "completedIcons"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                Repeater {
                    model: root.state.iconCount
                    CompletedIcon {
                        objectName: "completedIcon"
                        checked: true
                        size: 38
                        fillColor: Qt.rgba(ThemeSwitcher.theme.secondary.r, ThemeSwitcher.theme.secondary.g,
                                           ThemeSwitcher.theme.secondary.b, 0.15)
                        accentColor: ThemeSwitcher.theme.primary
                    }
                }
            }
            Column {
                visible: root.state.canShare
                width: column.width
                spacing: 10
                StyledText {
                    width: column.width
                    horizontalAlignment: Text.AlignHCenter
                    textStyle: ThemeSwitcher.theme.bodyLarge
                    font.pixelSize: 15
                    text: qsTr("Be proud of yourself and share your success with others")
                }
                Button {
                    objectName: "shareButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 160
                    height: 46
                    radius: 23
                    color: ThemeSwitcher.theme.secondary
                    onClicked: root.state.share()
                    StyledText {
                        textStyle: ThemeSwitcher.theme.headlineMedium
                        font.pixelSize: 15
                        color: ThemeSwitcher.theme.primary
                        text: qsTr("SHARE")
                    }
                }
            }
            Rectangle {
                width: column.width
                height: 1
                color: Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                               ThemeSwitcher.theme.onBackground.b, 0.12)
            }
            StyledText {
                objectName: "suggestionsHeading"
                visible: root.state.cards.length > 0
                textStyle: ThemeSwitcher.theme.headlineMedium
                text: qsTr("Step time suggestions")
            }
            Repeater {
                model: root.state.cards
                AdaptCard {
                    required property var modelData
                    card: modelData
                    width: column.width
                    onChosen: minutes => root.state.choose(modelData.index, minutes)
                }
            }
        }
    }

    Item {
        id: doneBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 96
        Button {
            objectName: "doneButton"
            anchors.centerIn: parent
            width: parent.width - 48
            height: 58
            radius: 29
            shadow: true
            color: ThemeSwitcher.theme.primary
            onClicked: root.state.done()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                text: qsTr("DONE")
            }
        }
    }

    Confetti {
        id: confetti
        objectName: "confetti"
        anchors.fill: parent
        duration: root.state.confettiMs
    }
}
