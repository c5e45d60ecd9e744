import QtQuick
import Dayloom
import Dayloom.Data

// The e-mail/password page: logo, title, the form (login, sign-up or password
// recovery) and the explanation below it, with a close button at the top right.
Rectangle {
    id: root
    required property SignupScreenState state
    readonly property bool recovering: state.mode === "recover"
    color: ThemeSwitcher.theme.background

    Flickable {
        anchors.fill: parent
        contentHeight: content.height + 80
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: 24
            y: 60
            width: parent.width - 48
            spacing: 20

            Item {
                width: parent.width
                height: 38
                ClosePageButton { anchors.right: parent.right }
            }
            Rectangle { // the icon's white foreground needs its tile on light themes
                anchors.horizontalCenter: parent.horizontalCenter
                width: 96
                height: 96
                radius: 22
                color: ThemeSwitcher.theme.primary
                Image {
                    objectName: "logo"
                    anchors.fill: parent
                    source: "qrc:/assets/icon/adaptive_icon_foreground.png"
                    sourceSize.width: 192
                    sourceSize.height: 192
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                }
            }
            StyledText {
                objectName: "title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: ThemeSwitcher.theme.headlineMedium
                text: root.state.title
            }

            Rectangle {
                objectName: "form"
                width: parent.width
                height: form.height + 48
                radius: 20
                color: ThemeSwitcher.theme.surface

                Column {
                    id: form
                    x: 24
                    y: 24
                    width: parent.width - 48
                    spacing: 12

                    StyledText {
                        visible: root.recovering
                        width: parent.width
                        textStyle: ThemeSwitcher.theme.bodyLarge
                        text: qsTr("Reset your password here")
                    }
                    ThemedTextField {
                        objectName: "emailField"
                        width: parent.width
                        placeholderText: qsTr("Email")
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        text: root.state.email
                        onTextEdited: root.state.email = text
                        onAccepted: root.state.submit()
                    }
                    FieldError {
                        objectName: "emailError"
                        text: root.state.emailError
                    }
                    ThemedTextField {
                        objectName: "passwordField"
                        visible: !root.recovering
                        width: parent.width
                        placeholderText: qsTr("Password")
                        echoMode: TextInput.Password
                        text: root.state.password
                        onTextEdited: root.state.password = text
                        onAccepted: root.state.submit()
                    }
                    FieldError {
                        objectName: "passwordError"
                        text: root.state.passwordError
                    }
                    FieldError {
                        objectName: "formError"
                        text: root.state.formError
                    }
                    StyledText {
                        objectName: "notice"
                        visible: text !== ""
                        width: parent.width
                        textStyle: ThemeSwitcher.theme.bodyLarge
                        color: ThemeSwitcher.theme.primary
                        text: root.state.notice
                    }
                    Button {
                        objectName: "forgotPasswordButton"
                        visible: root.state.mode === "login"
                        plain: true
                        onClicked: root.state.showRecovery()
                        StyledText {
                            textStyle: ThemeSwitcher.theme.bodyLarge
                            font.pixelSize: 15
                            text: qsTr("Forgot Password?")
                        }
                    }
                    Button {
                        objectName: "submitButton"
                        width: parent.width
                        height: 56
                        radius: 28
                        color: ThemeSwitcher.theme.primary
                        opacity: root.state.busy ? 0.6 : 1
                        onClicked: root.state.submit()
                        StyledText {
                            objectName: "submitText"
                            textStyle: ThemeSwitcher.theme.labelLarge
                            color: ThemeSwitcher.theme.onPrimary
                            text: root.recovering ? qsTr("RECOVER")
                                  : root.state.mode === "signup" ? qsTr("SIGNUP") : qsTr("LOGIN")
                        }
                    }
                    Button {
                        objectName: "switchButton"
                        visible: root.state.canSignUp || root.recovering
                        width: parent.width
                        height: 48
                        radius: 24
                        borderColor: ThemeSwitcher.theme.primary
                        borderWidth: 2
                        onClicked: root.recovering ? root.state.backToLogin() : root.state.switchMode()
                        StyledText {
                            objectName: "switchText"
                            textStyle: ThemeSwitcher.theme.labelLarge
                            color: ThemeSwitcher.theme.primary
                            text: root.recovering ? qsTr("BACK")
                                  : root.state.mode === "signup" ? qsTr("LOGIN") : qsTr("SIGNUP")
                        }
                    }
                }
            }

            StyledText {
                objectName: "explanation"
                visible: text !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 15
                text: root.state.explanation
            }
        }
    }

    component FieldError: StyledText {
        visible: text !== ""
        width: parent ? parent.width : 0
        textStyle: ThemeSwitcher.theme.bodyLarge
        font.pixelSize: 14
        color: ThemeSwitcher.theme.error
    }
}
