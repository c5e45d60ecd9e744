import QtQuick
import Dayloom
import Dayloom.Portability

// "Restore a backup": the daily copies of the data, newest first.
Rectangle {
    id: root
    property RestoreBackupScreenState state: RestoreBackupScreenState {}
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
            spacing: 14

            Item {
                width: parent.width
                height: 44
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    textStyle: ThemeSwitcher.theme.headlineMedium
                    text: qsTr("Restore a backup")
                }
                ClosePageButton { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
            }

            StyledText {
                width: parent.width
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 16
                text: qsTr("Dayloom copies your data once a day and keeps the last 7 days. Restoring one starts "
                           + "Dayloom again with the data of that day; what it replaces is kept in the backups folder.")
            }

            StyledText {
                objectName: "noBackups"
                visible: root.state.backups.length === 0
                width: parent.width
                textStyle: ThemeSwitcher.theme.titleMedium
                text: qsTr("No backup yet: the first is made while Dayloom runs today.")
            }

            Repeater {
                model: root.state.backups
                Button {
                    id: entry
                    required property var modelData
                    objectName: "backup_" + modelData.name
                    width: column.width
                    height: 72
                    radius: 10
                    plain: true
                    noScale: true
                    enabled: modelData.sound
                    onClicked: root.state.ask(modelData.name)
                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: ThemeSwitcher.theme.surface
                        Column {
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 32
                            spacing: 2
                            StyledText {
                                width: parent.width
                                textStyle: ThemeSwitcher.theme.titleMedium
                                color: ThemeSwitcher.theme.onSurface
                                text: entry.modelData.label
                            }
                            StyledText {
                                width: parent.width
                                elide: Text.ElideRight
                                textStyle: ThemeSwitcher.theme.bodyLarge
                                font.pixelSize: 14
                                color: entry.modelData.sound ? ThemeSwitcher.theme.onSurface : ThemeSwitcher.theme.error
                                text: entry.modelData.sound ? entry.modelData.files
                                                            : qsTr("Damaged: ") + entry.modelData.problem
                            }
                        }
                    }
                }
            }

            StyledText {
                objectName: "restoreMessage"
                visible: text !== ""
                width: parent.width
                textStyle: ThemeSwitcher.theme.bodyLarge
                color: ThemeSwitcher.theme.error
                text: root.state.message
            }
        }
    }
}
