import QtQuick
import Dayloom
import Dayloom.Outreach

// The newsletter page: title with a close button, the invitation, the e-mail
// field, what the mails hold, and a bottom panel with "JOIN" and the consent
// line. While a sign-up runs a half-opaque progress layer covers everything.
Rectangle {
    id: root
    property bool isPopup: false
    property NewsletterScreenState state: NewsletterScreenState { isPopup: root.isPopup }
    readonly property color ink: ThemeSwitcher.theme.onBackground
    color: ThemeSwitcher.theme.background
    Component.onCompleted: root.state.open()

    MouseArea { // a tap outside the field puts the keyboard away
        anchors.fill: parent
        onClicked: root.forceActiveFocus()
    }

    Flickable {
        anchors.top: parent.top
        anchors.bottom: panel.top
        width: parent.width
        contentHeight: content.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            x: 24
            y: 56
            width: parent.width - 48
            spacing: 16

            Item {
                width: parent.width
                height: title.height
                StyledText {
                    id: title
                    objectName: "newsletterTitle"
                    width: parent.width - 48
                    textStyle: ThemeSwitcher.theme.headlineLarge
                    font.pixelSize: 36
                    lineHeight: 0.95
                    text: qsTr("Kindlemere\ncommunity")
                }
                ClosePageButton { anchors.right: parent.right; anchors.top: parent.top }
            }
            StyledText {
                objectName: "optionalLabel"
                textStyle: ThemeSwitcher.theme.labelMedium
                font.pixelSize: 14
                text: qsTr("OPTIONAL")
            }
            StyledText {
                width: parent.width
                textStyle: ThemeSwitcher.theme.bodyLarge
                text: qsTr("Hey! It's Tavrin, the developer of the app.\n\nI'm thinking about creating a community for like-minded people interested in self-improvement.")
            }
            StyledText {
                width: parent.width
                textStyle: ThemeSwitcher.theme.bodyLarge
                color: root.ink
                text: qsTr("If you're interested please enter your email below.")
            }
            ThemedTextField {
                objectName: "newsletterEmail"
                width: parent.width
                rightPadding: 52
                placeholderText: qsTr("Email address")
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                text: root.state.email
                onTextEdited: root.state.email = text
                onAccepted: root.state.join()
                Icon {
                    objectName: "validMark"
                    visible: root.state.valid
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    name: "done"
                    size: 24
                    color: ThemeSwitcher.theme.primary
                }
            }
            Item { width: 1; height: 4 }
            StyledText {
                width: parent.width
                textStyle: ThemeSwitcher.theme.headlineMedium
                font.pixelSize: 21
                text: qsTr("What kind of emails will I get?")
            }
            Repeater {
                model: [qsTr("My personal insights about self-improvement and routines"),
                        qsTr("Opportunities for early access to new features or new app releases"),
                        qsTr("How-to guides and news"),
                        qsTr("Cool articles/videos about self-improvement that I come across"),
                        qsTr("Slots to talk 1 on 1 with me about ideas for Dayloom")]
                OutreachBullet {
                    required property string modelData
                    width: content.width
                    line: modelData
                }
            }
        }
    }

    Rectangle {
        id: panel
        objectName: "joinPanel"
        anchors.bottom: parent.bottom
        width: parent.width
        height: panelColumn.height + 48
        color: ThemeSwitcher.theme.surface
        Rectangle { width: parent.width; height: 1; color: ThemeSwitcher.theme.hover }

        Column {
            id: panelColumn
            x: 24
            y: 20
            width: parent.width - 48
            spacing: 14

            Button {
                objectName: "joinButton"
                width: parent.width
                height: 60
                radius: 30
                shadow: root.state.valid
                color: root.state.valid ? ThemeSwitcher.theme.primary
                                        : Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.3)
                onClicked: root.state.join()
                StyledText {
                    textStyle: ThemeSwitcher.theme.labelLarge
                    text: qsTr("JOIN")
                }
            }
            StyledText {
                objectName: "consentLine"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 13
                textFormat: Text.StyledText
                linkColor: ThemeSwitcher.theme.primary
                text: qsTr("By continuing you accept the ") + "<a href=\"privacy\">" + qsTr("Privacy Policy")
                      + "</a>" + qsTr(" and agree to receive emails about topics like the above")
                onLinkActivated: root.state.openPrivacyPolicy()
            }
        }
    }

    Rectangle {
        objectName: "loadingOverlay"
        visible: root.state.loading
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)
        MouseArea { anchors.fill: parent } // nothing underneath takes taps meanwhile
        Spinner {
            anchors.centerIn: parent
            width: 48
            height: 48
            color: "white"
        }
    }
}
