import QtQuick
import Dayloom
import Dayloom.Onboarding

// The encouragement after the diagnosis: a puzzle picture, the heading, three
// checked statements and "CONTINUE".
Rectangle {
    id: root
    readonly property PositiveOnboardingResultsState state: PositiveOnboardingResultsState {}
    color: ThemeSwitcher.theme.background

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 140
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            x: 24
            y: 40
            width: root.width - 48
            spacing: 16
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 170
                height: 170
                source: "qrc:/assets/elements/puzzle.svg"
                sourceSize.width: 340
                fillMode: Image.PreserveAspectFit
            }
            StyledText {
                objectName: "positiveHeading"
                width: parent.width
                textStyle: ThemeSwitcher.theme.headlineMedium
                font.pixelSize: 28
                text: qsTr("Building a routine can be super simple and stress-free.")
            }
            Repeater {
                model: root.state.statements
                ResultCard {
                    required property string modelData
                    required property int index
                    objectName: "statement" + index
                    width: column.width
                    check: true
                    text: modelData
                }
            }
        }
    }
    Button {
        objectName: "positiveContinue"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        anchors.bottomMargin: 36
        height: 60
        radius: 30
        shadow: true
        color: ThemeSwitcher.theme.primary
        onClicked: root.state.continueTapped()
        StyledText { textStyle: ThemeSwitcher.theme.labelLarge; text: qsTr("CONTINUE") }
    }
}
