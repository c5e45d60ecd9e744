import QtQuick
import Dayloom
import Dayloom.Authoring

// The AI disclaimer: the heading, four statements and "ACCEPT".
Rectangle {
    id: root
    readonly property DisclaimerScreenState state: DisclaimerScreenState {}
    implicitHeight: column.height + 56
    color: ThemeSwitcher.theme.surface
    radius: 20

    Column {
        id: column
        x: 24
        y: 28
        width: parent.width - 48
        spacing: 14

        StyledText {
            objectName: "disclaimerHeading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.headlineLarge
            font.pixelSize: 26
            text: qsTr("Dayloom uses AI\nto generate content")
        }
        Item { width: 1; height: 4 }
        Repeater {
            model: [qsTr("despite striving for accuracy, there might still be errors or inaccuracies"),
                    qsTr("independently verify all content and AI generated task breakdowns"),
                    qsTr("we do not assume any responsibility or liability for the use or interpretation of AI generations"),
                    qsTr("it is not allowed to use the AI features for unlawful or harmful purposes")]
            Row {
                required property string modelData
                required property int index
                spacing: 12
                Rectangle {
                    y: 7
                    width: 8
                    height: 8
                    radius: 4
                    color: ThemeSwitcher.theme.primary
                }
                StyledText {
                    objectName: "disclaimerStatement" + index
                    width: column.width - 20
                    textStyle: ThemeSwitcher.theme.bodyLarge
                    font.pixelSize: 16
                    text: modelData
                }
            }
        }
        Item { width: 1; height: 10 }
        Button {
            objectName: "acceptButton"
            width: parent.width
            height: 60
            radius: 30
            shadow: true
            color: ThemeSwitcher.theme.primary
            onClicked: root.state.accept()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                text: qsTr("ACCEPT")
            }
        }
    }
}
