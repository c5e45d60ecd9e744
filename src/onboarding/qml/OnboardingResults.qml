import QtQuick
import Dayloom
import Dayloom.Onboarding

// The diagnosis: before and after pictures, "Based on our analysis, you...", one
// card per sentence, the closing line and a floating "CONTINUE".
Rectangle {
    id: root
    property var struggles: []
    property bool everythingGood: false
    readonly property OnboardingResultsState state: OnboardingResultsState {
        struggles: root.struggles
        everythingGood: root.everythingGood
    }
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
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                Rectangle {
                    width: 130
                    height: 130
                    radius: 20
                    color: Qt.rgba(101 / 255, 101 / 255, 101 / 255, 1)
                    Image {
                        anchors.fill: parent
                        anchors.margins: 12
                        source: "qrc:/assets/elements/slow_work.svg"
                        sourceSize.width: 212
                        fillMode: Image.PreserveAspectFit
                    }
                }
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow"
                    size: 28
                    color: ThemeSwitcher.theme.onBackground
                }
                Rectangle {
                    width: 130
                    height: 130
                    radius: 20
                    color: Qt.rgba(ThemeSwitcher.theme.primary.r, ThemeSwitcher.theme.primary.g,
                                   ThemeSwitcher.theme.primary.b, 0.7)
                    Image {
                        anchors.fill: parent
                        anchors.margins: 12
                        source: "qrc:/assets/elements/coworking.svg"
                        sourceSize.width: 212
                        fillMode: Image.PreserveAspectFit
                    }
                }
            }
            StyledText {
                objectName: "resultsHeading"
                width: parent.width
                textStyle: ThemeSwitcher.theme.headlineMedium
                font.pixelSize: 28
                text: qsTr("Based on our analysis, you...")
            }
            Repeater {
                model: root.state.struggles
                ResultCard {
                    required property string modelData
                    required property int index
                    objectName: "struggle" + index
                    width: column.width
                    text: modelData
                }
            }
            StyledText {
                objectName: "resultsClosing"
                width: parent.width
                textStyle: ThemeSwitcher.theme.titleMedium
                text: root.state.closing
            }
        }
    }
    Button {
        objectName: "resultsContinue"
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
