import QtQuick
import Dayloom
import Dayloom.Onboarding

// The greeting of a new user on the primary colour: the cloud login, the growth
// picture, the promise, "GET STARTED" and the terms; a spinner covers it all
// while the account is made.
Rectangle {
    id: root
    objectName: "startScreen"
    property StartScreenState state: StartScreenState {}
    color: ThemeSwitcher.theme.primary

    Flickable {
        anchors.fill: parent
        anchors.bottomMargin: 150
        contentHeight: column.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: column
            x: 24
            y: 16
            width: root.width - 48
            spacing: 20
            Button {
                objectName: "cloudLogin"
                anchors.right: parent.right
                plain: true
                onClicked: root.state.loginFromCloud()
                StyledText {
                    padding: 8
                    textStyle: ThemeSwitcher.theme.bodyLarge
                    font.pixelSize: 15
                    font.underline: true
                    color: ThemeSwitcher.theme.onPrimary
                    text: qsTr("Login from cloud-sync account")
                }
            }
            Rectangle {
                width: parent.width
                height: width * 0.7
                radius: 24
                color: Qt.rgba(1, 1, 1, 0.12)
                border.width: 2
                border.color: ThemeSwitcher.theme.secondary
                Image {
                    objectName: "growthPicture"
                    anchors.fill: parent
                    anchors.margins: 20
                    fillMode: Image.PreserveAspectFit
                    sourceSize.width: 600
                    source: "image://tinted/assets/elements/exponential.svg?"
                            + String(ThemeSwitcher.theme.onPrimary).replace("#", "")
                }
            }
            StyledText {
                objectName: "startHeading"
                width: parent.width
                textStyle: ThemeSwitcher.theme.headlineLarge
                font.pixelSize: 36
                color: ThemeSwitcher.theme.onPrimary
                text: qsTr("This can be your life with Dayloom")
            }
            StyledText {
                width: parent.width
                textStyle: ThemeSwitcher.theme.bodyLarge
                color: ThemeSwitcher.theme.onPrimary
                text: qsTr("Having a routine is a simple technique for exponential improvements in your life. Achieve higher productivity, less stress and more peace of mind. Starting now.")
            }
        }
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        anchors.bottomMargin: 24
        spacing: 14
        Button {
            objectName: "getStarted"
            width: parent.width
            height: 70
            radius: 35
            shadow: true
            color: "white" // the label is black in light and dark themes alike
            onClicked: root.state.getStartedTapped()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                font.pixelSize: 20
                color: "black"
                text: qsTr("GET STARTED")
            }
        }
        Text {
            objectName: "termsLine"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.StyledText
            font.family: ThemeSwitcher.theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: ThemeSwitcher.theme.onPrimary
            linkColor: ThemeSwitcher.theme.onPrimary
            text: qsTr("By continuing you agree to the ") + "<a href=\"terms\"><b>" + qsTr("Terms of Service") + "</b></a>"
                  + qsTr("\nand to the ").replace("\n", "<br>") + "<a href=\"privacy\"><b>" + qsTr("Privacy Policy") + "</b></a>"
            onLinkActivated: link => link === "terms" ? root.state.openTerms() : root.state.openPrivacyPolicy()
        }
    }

    Rectangle {
        objectName: "loadingOverlay"
        anchors.fill: parent
        visible: root.state.loading
        color: Qt.rgba(0, 0, 0, 0.6)
        MouseArea { anchors.fill: parent } // takes the taps while the account is made
        Spinner { anchors.centerIn: parent; width: 44; height: 44 }
    }
}
