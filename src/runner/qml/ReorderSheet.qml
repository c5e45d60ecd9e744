import QtQuick
import Dayloom
import Dayloom.Runner

// "Reorder tasks for today": the run's steps in order, the current one
// highlighted, each movable up or down; "DONE" closes the sheet.
Rectangle {
    id: root
    required property CompleteRoutineScreenState run
    property var rows: run.reorderRows()
    implicitHeight: Math.min(700, column.height + 48)
    color: ThemeSwitcher.theme.surface
    radius: 20

    Connections {
        target: root.run
        function onCardsChanged() { root.rows = root.run.reorderRows() }
        function onCurrentIndexChanged() { root.rows = root.run.reorderRows() }
    }

    Column {
        id: column
        x: 20
        y: 24
        width: parent.width - 40
        spacing: 10

        StyledText {
            objectName: "reorderTitle"
            textStyle: ThemeSwitcher.theme.headlineMedium
            text: qsTr("Reorder tasks for today")
        }

        Repeater {
            model: root.rows
            Rectangle {
                required property var modelData
                required property int index
                objectName: "reorderRow" + index
                width: column.width
                height: 56
                radius: 14
                color: modelData.current ? Qt.rgba(ThemeSwitcher.theme.primary.r, ThemeSwitcher.theme.primary.g,
                                                   ThemeSwitcher.theme.primary.b, 0.2)
                                         : ThemeSwitcher.theme.background
                border.width: modelData.current ? 2 : 0
                border.color: ThemeSwitcher.theme.primary
                Row {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Text { font.pixelSize: 22; text: modelData.emoji }
                    StyledText {
                        width: column.width - 170
                        textStyle: ThemeSwitcher.theme.headlineMedium
                        font.pixelSize: 16
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        text: modelData.name
                    }
                    StyledText {
                        textStyle: ThemeSwitcher.theme.bodyLarge
                        font.pixelSize: 14
                        text: modelData.minutes + qsTr(" min.")
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    Button {
                        objectName: "moveUp" + index
                        accessibleName: qsTr("Move up")
                        plain: true
                        width: 32
                        height: 32
                        opacity: index > 0 ? 1 : 0.3
                        onClicked: if (index > 0) root.run.moveStep(index, index - 1)
                        Icon { name: "up"; size: 26; color: ThemeSwitcher.theme.onBackground }
                    }
                    Button {
                        objectName: "moveDown" + index
                        accessibleName: qsTr("Move down")
                        plain: true
                        width: 32
                        height: 32
                        opacity: index < root.rows.length - 1 ? 1 : 0.3
                        onClicked: if (index < root.rows.length - 1) root.run.moveStep(index, index + 1)
                        Icon { name: "down"; size: 26; color: ThemeSwitcher.theme.onBackground }
                    }
                }
            }
        }

        Button {
            objectName: "reorderDone"
            width: column.width
            height: 56
            radius: 28
            shadow: true
            color: ThemeSwitcher.theme.primary
            onClicked: root.run.closeReorderSheet()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                text: qsTr("DONE")
            }
        }
    }
}
