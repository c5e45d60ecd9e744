import QtQuick
import Dayloom
import Dayloom.Onboarding

// After the quiz: a gradient whose ends travel around the corners, a bar that
// fills over 12 s, "understanding your answers..." and a changing message.
Item {
    id: root
    property AnimatedLoadingScreenState state: AnimatedLoadingScreenState {}
    property real travel: 0 // 0 … 1 … 0, one loop every 6 s
    clip: true

    SequentialAnimation on travel {
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 3000; easing.type: Easing.InOutSine }
        NumberAnimation { from: 1; to: 0; duration: 3000; easing.type: Easing.InOutSine }
    }

    // A square gradient turned around the centre sends its ends from corner to corner.
    Rectangle {
        anchors.centerIn: parent
        width: Math.hypot(root.width, root.height)
        height: width
        rotation: 45 + root.travel * 90
        gradient: Gradient {
            GradientStop { position: 0.0; color: ThemeSwitcher.theme.primary }
            GradientStop { position: 1.0; color: Qt.rgba(ThemeSwitcher.theme.secondary.r, ThemeSwitcher.theme.secondary.g,
                                                          ThemeSwitcher.theme.secondary.b, 1) }
        }
    }

    Column {
        anchors.centerIn: parent
        width: root.width - 64
        spacing: 18
        Rectangle {
            objectName: "loadingBar"
            width: parent.width
            height: 12
            radius: 6
            color: Qt.rgba(1, 1, 1, 0.3)
            Rectangle {
                objectName: "loadingFill"
                width: parent.width * root.state.progress
                height: parent.height
                radius: 6
                color: "white"
            }
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.bodyLarge
            color: "white"
            text: qsTr("understanding your answers...")
        }
        Item {
            width: parent.width
            height: 180
            Repeater {
                model: root.state.messages
                StyledText {
                    required property string modelData
                    required property int index
                    objectName: "loadingMessage" + index
                    width: parent.width
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignHCenter
                    textStyle: ThemeSwitcher.theme.headlineLarge
                    font.pixelSize: 34
                    color: "white"
                    opacity: index === root.state.messageIndex ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 500 } }
                    text: modelData
                }
            }
        }
    }
}
