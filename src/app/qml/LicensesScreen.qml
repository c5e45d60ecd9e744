import QtQuick
import Dayloom
import Dayloom.App

// The licences of what Dayloom ships: one entry per font or library, opening to
// its licence text.
Rectangle {
    id: root
    property LicensesScreenState state: LicensesScreenState {}
    color: ThemeSwitcher.theme.background

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 60
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            x: 20
            y: 20
            width: root.width - 40
            spacing: 12
            Item {
                width: parent.width
                height: 44
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: ThemeSwitcher.theme.headlineMedium
                    text: qsTr("Licenses")
                }
                ClosePageButton { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
            }
            Repeater {
                model: root.state.licenses
                Rectangle {
                    id: entry
                    required property var modelData
                    required property int index
                    readonly property bool isOpen: root.state.expanded === index
                    width: column.width
                    height: entryColumn.height + 28
                    radius: 10
                    color: ThemeSwitcher.theme.surface
                    Column {
                        id: entryColumn
                        x: 16
                        y: 14
                        width: parent.width - 32
                        spacing: 10
                        Button {
                            objectName: "license" + entry.index
                            width: parent.width
                            plain: true
                            noScale: true
                            onClicked: root.state.expanded = entry.index
                            Row {
                                width: parent.width
                                StyledText {
                                    width: parent.width - 24
                                    textStyle: ThemeSwitcher.theme.bodyLarge
                                    font.pixelSize: 16
                                    color: ThemeSwitcher.theme.onSurface
                                    text: entry.modelData.name
                                }
                                Icon { name: entry.isOpen ? "up" : "down"; size: 20; color: ThemeSwitcher.theme.onSurface }
                            }
                        }
                        Text {
                            objectName: "licenseText" + entry.index
                            visible: entry.isOpen
                            width: parent.width
                            wrapMode: Text.Wrap
                            font.family: ThemeSwitcher.theme.monoFamily
                            font.pixelSize: 11
                            color: ThemeSwitcher.theme.onSurface
                            text: entry.isOpen ? entry.modelData.text : ""
                        }
                    }
                }
            }
        }
    }
}
