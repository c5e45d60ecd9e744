import QtQuick
import Dayloom
import Dayloom.Authoring

// The breakdown form: the task name, the three difficulty tiles and the
// floating "GENERATE SUBTASKS" button.
Item {
    id: root
    required property BreakdownScreenState state
    implicitHeight: column.height + 100

    MouseArea { // a tap outside the field takes the keyboard focus away
        anchors.fill: parent
        onClicked: root.forceActiveFocus()
    }
    Column {
        id: column
        width: parent.width
        spacing: 12

        StyledText {
            textStyle: ThemeSwitcher.theme.titleMedium
            font.pixelSize: 15
            opacity: 0.8
            text: qsTr("Name")
        }
        ThemedTextField {
            objectName: "breakdownNameField"
            width: parent.width
            placeholderText: qsTr("A difficult task...")
            maximumLength: 50
            text: root.state.name
            onTextEdited: root.state.name = text
        }
        Item { width: 1; height: 4 }
        StyledText {
            textStyle: ThemeSwitcher.theme.titleMedium
            font.pixelSize: 15
            opacity: 0.8
            text: qsTr("Difficulty")
        }
        SingleSelect {
            objectName: "difficultySelect"
            width: parent.width
            row: true
            optionHeight: 104
            labels: root.state.difficulties.map(d => qsTranslate("BreakdownScreen", d))
            values: root.state.difficulties
            value: root.state.difficulty
            onSelected: v => root.state.difficulty = v
            activeBuilder: Tile { active: true }
            inactiveBuilder: Tile { active: false }
        }
    }

    StandardProgressButton {
        objectName: "generateButton"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        height: 60
        action: () => root.state.generate()
        Rectangle {
            width: root.width
            height: 60
            radius: 30
            color: ThemeSwitcher.theme.primary
            StyledText {
                anchors.centerIn: parent
                textStyle: ThemeSwitcher.theme.labelLarge
                text: qsTr("GENERATE SUBTASKS")
            }
        }
    }

    component Tile: Item {
        id: tile
        property bool active
        property string label
        property var value
        Rectangle {
            anchors.fill: parent
            anchors.margins: 5
            radius: 16
            color: ThemeSwitcher.theme.background
            border.width: tile.active ? 2 : 0
            border.color: ThemeSwitcher.theme.primary
            Column {
                anchors.centerIn: parent
                spacing: 6
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    font.pixelSize: 32
                    text: root.state.difficultyEmojis[root.state.difficulties.indexOf(tile.value)] || ""
                }
                StyledText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    textStyle: ThemeSwitcher.theme.headlineMedium
                    font.pixelSize: 15
                    text: tile.label
                }
            }
        }
    }
}
