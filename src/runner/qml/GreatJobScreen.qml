import QtQuick
import Dayloom
import Dayloom.Runner

// After the first routine of onboarding: the achievement picture, praise and
// "GREAT!"; confetti falls as it opens.
Item {
    id: root
    objectName: "greatJobScreen"
    readonly property GreatJobScreenState state: GreatJobScreenState {}

    Component.onCompleted: confetti.start()

    Rectangle {
        anchors.fill: parent
        color: ThemeSwitcher.theme.background
    }

    Column {
        id: column
        x: 28
        width: parent.width - 56
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -50
        spacing: 18

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            height: 170
            width: 190
            fillMode: Image.PreserveAspectFit
            sourceSize.height: 340
            source: "qrc:/assets/elements/achievement.svg"
        }
        StyledText {
            objectName: "greatJobTitle"
            width: column.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.headlineLarge
            text: qsTr("Amazing Job!")
        }
        StyledText {
            objectName: "greatJobText"
            width: column.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.pixelSize: 17
            text: qsTr("You just created your first routine") + "\n" + qsTr("and started organizing your life.")
                  + "\n\n"
                  + qsTr("By sticking to a few small daily routines, it's easy to achieve your goals and to become successful.")
        }
    }

    Button {
        objectName: "greatButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: parent.width - 48
        height: 58
        radius: 29
        shadow: true
        color: ThemeSwitcher.theme.primary
        opacity: root.state.busy ? 0.6 : 1
        onClicked: root.state.great()
        StyledText {
            textStyle: ThemeSwitcher.theme.labelLarge
            text: qsTr("GREAT!")
        }
    }

    Confetti {
        id: confetti
        objectName: "confetti"
        anchors.fill: parent
        duration: root.state.confettiMs
    }
}
