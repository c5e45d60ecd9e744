import QtQuick
import Dayloom
import Dayloom.Outreach

// The research-study consent page: the study's description scrolls under the
// "I CONSENT" button that floats at the bottom.
Rectangle {
    id: root
    property ConsentScreenState state: ConsentScreenState {}
    color: ThemeSwitcher.theme.background

    component Heading: StyledText {
        width: parent.width
        textStyle: ThemeSwitcher.theme.headlineMedium
        font.pixelSize: 21
    }
    component Paragraph: StyledText {
        width: parent.width
        textStyle: ThemeSwitcher.theme.bodyLarge
    }

    Flickable {
        objectName: "consentText"
        anchors.fill: parent
        contentHeight: content.height + 200
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: 24
            y: 56
            width: parent.width - 48
            spacing: 14

            Item {
                width: parent.width
                height: title.height
                StyledText {
                    id: title
                    objectName: "consentTitle"
                    width: parent.width - 48
                    textStyle: ThemeSwitcher.theme.headlineLarge
                    font.pixelSize: 36
                    text: qsTr("Join our study")
                }
                ClosePageButton { anchors.right: parent.right; anchors.verticalCenter: title.verticalCenter }
            }
            Paragraph {
                text: qsTr("We invite you to participate in a research study on habit formation and routine management. Your participation will help us improve our app and contribute to scientific understanding of habit building.")
            }
            Item { width: 1; height: 2 }
            Heading { text: qsTr("What you'll do:") }
            Repeater {
                model: [qsTr("Use the app for routine management"), qsTr("Complete a pre-study survey"),
                        qsTr("Allow us to collect anonymous usage data"),
                        qsTr("Complete a post-study survey after two weeks")]
                OutreachBullet {
                    required property string modelData
                    width: content.width
                    line: modelData
                }
            }
            Item { width: 1; height: 2 }
            Heading { text: qsTr("Your Rights:") }
            Repeater {
                model: [qsTr("Participation is voluntary"), qsTr("You can withdraw at any time"),
                        qsTr("Your data will be kept confidential")]
                OutreachBullet {
                    required property string modelData
                    width: content.width
                    line: modelData
                }
            }
            Item { width: 1; height: 2 }
            Paragraph {
                text: qsTr("By consenting, you agree to participate in this study and allow us to collect and analyze your anonymous app usage data.")
            }
        }
    }

    Rectangle { // the text fades out under the button
        anchors.bottom: parent.bottom
        width: parent.width
        height: 140
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0) }
            GradientStop { position: 0.45; color: root.color }
        }
    }
    StandardProgressButton {
        objectName: "consentButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 48
        height: 60
        action: function () { return root.state.consent() }
        Rectangle {
            anchors.fill: parent
            radius: 30
            color: ThemeSwitcher.theme.primary
            StyledText {
                anchors.centerIn: parent
                textStyle: ThemeSwitcher.theme.labelLarge
                text: qsTr("I CONSENT")
            }
        }
    }
}
