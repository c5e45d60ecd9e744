import QtQuick
import Dayloom
import Dayloom.App
import Dayloom.Onboarding

// The settings: account, optional promotion tiles, the card of links and
// switches, the FAQ, log out, delete all data and the small print.
Rectangle {
    id: root
    property SettingsScreenState state: SettingsScreenState {}
    readonly property color faint: Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                                           ThemeSwitcher.theme.onBackground.b, 0.45)
    color: ThemeSwitcher.theme.background

    Flickable {
        objectName: "settingsList"
        anchors.fill: parent
        contentHeight: column.height + 60
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            x: 20
            y: 20
            width: root.width - 40
            spacing: 16

            Item {
                width: parent.width
                height: 44
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: ThemeSwitcher.theme.headlineLarge
                    font.pixelSize: 34
                    text: qsTr("Settings")
                }
                ClosePageButton { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
            }

            Column {
                width: parent.width
                spacing: 4
                StyledText {
                    textStyle: ThemeSwitcher.theme.bodyLarge
                    font.pixelSize: 15
                    text: qsTr("Account ID:")
                }
                TextEdit {
                    objectName: "accountId"
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    font.family: ThemeSwitcher.theme.monoFamily
                    font.pixelSize: 14
                    color: ThemeSwitcher.theme.onBackground
                    text: root.state.accountId
                }
                StyledText {
                    visible: root.state.hasEmailAccount
                    textStyle: ThemeSwitcher.theme.bodyLarge
                    font.pixelSize: 15
                    topPadding: 6
                    text: qsTr("Email:")
                }
                TextEdit {
                    objectName: "accountEmail"
                    visible: root.state.hasEmailAccount
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    font.family: ThemeSwitcher.theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: ThemeSwitcher.theme.onBackground
                    text: root.state.email
                }
            }

            SettingsTile {
                objectName: "cloudLoginTile"
                visible: root.state.isAnonymous
                width: parent.width
                tileColor: ThemeSwitcher.theme.secondary
                onClicked: root.state.openCloudLogin()
                Row {
                    spacing: 12
                    Icon { name: "cloud"; size: 28; color: ThemeSwitcher.theme.onSecondary }
                    StyledText {
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: ThemeSwitcher.theme.titleMedium
                        color: ThemeSwitcher.theme.onSecondary
                        text: qsTr("Dayloom Cloud Login")
                    }
                }
            }

            SettingsTile {
                objectName: "promoTile"
                visible: root.state.showPromo
                width: parent.width
                onClicked: root.state.openPromo()
                Row {
                    spacing: 14
                    Image {
                        width: 48
                        height: 48
                        sourceSize.width: 96
                        source: "qrc:/assets/elements/plimsy_icon.svg"
                    }
                    StyledText {
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: ThemeSwitcher.theme.bodyLarge
                        font.pixelSize: 16
                        color: ThemeSwitcher.theme.onSurface
                        text: qsTr("download Plimsy &\nbreak down tasks with AI.")
                    }
                }
            }

            SettingsTile {
                objectName: "partnerTile"
                visible: root.state.showPartner
                width: parent.width
                onClicked: root.state.openPartner()
                Row {
                    spacing: 14
                    width: parent.width
                    Rectangle { width: 40; height: 40; radius: 20; color: "#FFC107" }
                    StyledText {
                        width: parent.width - 54
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: ThemeSwitcher.theme.bodyLarge
                        font.pixelSize: 16
                        color: ThemeSwitcher.theme.onSurface
                        text: qsTr("Want to become more extraverted while supporting science? Learn more.")
                    }
                }
            }

            // The card: links, the theme picker, switches and tiles, divided.
            Rectangle {
                width: parent.width
                height: card.height + 16
                radius: 10
                color: ThemeSwitcher.theme.surface
                Column {
                    id: card
                    x: 16
                    y: 8
                    width: parent.width - 32
                    Repeater {
                        model: root.state.rows
                        Column {
                            id: cardRow
                            required property var modelData
                            required property int index
                            width: card.width
                            Rectangle {
                                visible: cardRow.index > 0
                                width: parent.width
                                height: 1
                                color: Qt.rgba(ThemeSwitcher.theme.onSurface.r, ThemeSwitcher.theme.onSurface.g,
                                               ThemeSwitcher.theme.onSurface.b, 0.1)
                            }
                            Loader {
                                objectName: "row_" + cardRow.modelData.id
                                width: parent.width
                                sourceComponent: cardRow.modelData.kind === "switch" ? switchRow
                                               : cardRow.modelData.kind === "theme" ? themeRow
                                               : cardRow.modelData.kind === "contact" ? contactRow : linkRow
                                onLoaded: item.entry = Qt.binding(() => cardRow.modelData)
                            }
                        }
                    }
                }
            }

            FAQWidget {
                objectName: "faq"
                width: parent.width
                entries: root.state.faq
            }

            Button {
                objectName: "logOut"
                visible: root.state.showLogOut
                width: parent.width
                height: 56
                radius: 28
                borderWidth: 2
                borderColor: ThemeSwitcher.theme.onBackground
                onClicked: root.state.askLogOut()
                StyledText { textStyle: ThemeSwitcher.theme.titleMedium; color: ThemeSwitcher.theme.onBackground; text: qsTr("Log out") }
            }

            Button {
                objectName: "deleteData"
                width: parent.width
                height: 50
                onClicked: root.state.askDeleteData()
                StyledText {
                    textStyle: ThemeSwitcher.theme.bodyLarge
                    color: ThemeSwitcher.theme.error
                    text: qsTr("Delete all data (irreversible)")
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 24
                Button {
                    objectName: "privacyPolicy"
                    plain: true
                    onClicked: root.state.openPrivacyPolicy()
                    StyledText { textStyle: ThemeSwitcher.theme.bodyLarge; font.pixelSize: 14; font.underline: true; color: root.faint; text: qsTr("Privacy Policy") }
                }
                Button {
                    objectName: "termsOfService"
                    plain: true
                    onClicked: root.state.openTerms()
                    StyledText { textStyle: ThemeSwitcher.theme.bodyLarge; font.pixelSize: 14; font.underline: true; color: root.faint; text: qsTr("Terms of Service") }
                }
            }
            Button {
                objectName: "licenses"
                anchors.horizontalCenter: parent.horizontalCenter
                plain: true
                onClicked: root.state.openLicenses()
                StyledText { textStyle: ThemeSwitcher.theme.bodyLarge; font.pixelSize: 13; color: root.faint; text: qsTr("Licenses") }
            }
        }
    }

    Component {
        id: linkRow
        Button {
            property var entry: ({})
            objectName: "tap"
            plain: true
            noScale: true
            implicitHeight: 54
            onClicked: root.state.activate(entry.id)
            StyledText {
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 16
                color: entry.kind === "tile" ? ThemeSwitcher.theme.primary : ThemeSwitcher.theme.onSurface
                text: entry.label || ""
            }
        }
    }
    Component {
        id: switchRow
        SettingsRow {
            property var entry: ({})
            label: entry.label || ""
            value: entry.value === true
            onChangedTo: on => root.state.toggle(entry.id, on)
        }
    }
    Component {
        id: themeRow
        Item {
            property var entry: ({})
            implicitHeight: picker.height + 20
            ThemePicker {
                id: picker
                objectName: "settingsThemePicker"
                anchors.centerIn: parent
                spacing: 40
                showBorder: false
            }
        }
    }
    Component {
        id: contactRow
        Button {
            property var entry: ({})
            objectName: "tap"
            plain: true
            noScale: true
            implicitHeight: contact.height + 24
            onClicked: root.state.activate(entry.id)
            ContactBlock {
                id: contact
                y: 12
                width: parent.width
                address: entry.label || ""
            }
        }
    }
}
