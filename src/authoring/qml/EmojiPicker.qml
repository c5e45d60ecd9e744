import QtQuick
import Dayloom
import Dayloom.Authoring

// The emoji picker sheet (500 high): search, skin tones, category bar, the
// recents ("No Recents" while there are none) and a ten-column grid.
Rectangle {
    id: root
    required property QtObject receiver
    readonly property EmojiPickerState state: EmojiPickerState { receiver: root.receiver }
    readonly property real cell: (width - 24) / 10
    color: ThemeSwitcher.theme.surface
    radius: 20

    Column {
        id: top
        x: 12
        y: 14
        width: parent.width - 24
        spacing: 10

        Row {
            width: parent.width
            spacing: 8
            ThemedTextField {
                objectName: "emojiSearch"
                width: parent.width - toneRow.width - 8
                height: 44
                topPadding: 10
                bottomPadding: 10
                leftPadding: 40
                font.pixelSize: 15
                placeholderText: qsTr("Search")
                text: root.state.query
                onTextEdited: root.state.query = text
                Icon {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 18
                    color: Qt.rgba(ThemeSwitcher.theme.onSurface.r, ThemeSwitcher.theme.onSurface.g,
                                   ThemeSwitcher.theme.onSurface.b, 0.5)
                }
            }
            Row {
                id: toneRow
                anchors.verticalCenter: parent.verticalCenter
                Repeater {
                    model: root.state.toneSamples
                    Button {
                        required property string modelData
                        required property int index
                        objectName: "skinTone" + index
                        plain: true
                        width: 26
                        height: 34
                        onClicked: root.state.skinTone = index
                        Rectangle {
                            width: 26
                            height: 34
                            radius: 8
                            color: root.state.skinTone === index
                                   ? Qt.rgba(ThemeSwitcher.theme.primary.r, ThemeSwitcher.theme.primary.g,
                                             ThemeSwitcher.theme.primary.b, 0.25) : "transparent"
                            Text { anchors.centerIn: parent; font.pixelSize: 17; text: modelData }
                        }
                    }
                }
            }
        }

        ListView {
            id: categoryBar
            objectName: "categoryBar"
            width: parent.width
            height: 40
            orientation: ListView.Horizontal
            clip: true
            model: root.state.tabIcons
            delegate: Button {
                required property string modelData
                required property int index
                objectName: "category" + index
                plain: true
                width: categoryBar.width / Math.max(1, categoryBar.count)
                height: 40
                onClicked: root.state.tab = index
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 2
                    radius: 10
                    color: root.state.tab === index && root.state.query === ""
                           ? Qt.rgba(ThemeSwitcher.theme.primary.r, ThemeSwitcher.theme.primary.g,
                                     ThemeSwitcher.theme.primary.b, 0.2) : "transparent"
                    Text { anchors.centerIn: parent; font.pixelSize: 20; text: modelData }
                }
            }
        }
    }

    GridView {
        id: grid
        objectName: "emojiGrid"
        anchors.top: top.bottom
        anchors.topMargin: 6
        anchors.bottom: parent.bottom
        x: 12
        width: parent.width - 24
        cellWidth: root.cell
        cellHeight: root.cell
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.state.emojis
        header: Column {
            width: grid.width
            bottomPadding: 6
            StyledText {
                visible: root.state.query === ""
                textStyle: ThemeSwitcher.theme.titleMedium
                font.pixelSize: 13
                opacity: 0.7
                text: qsTr("Recents")
            }
            Flow {
                width: parent.width
                Repeater {
                    model: root.state.recentEmojis
                    EmojiCell { objectName: "recent" + index }
                }
            }
            StyledText {
                objectName: "emojiEmptyText"
                visible: root.state.emptyText !== ""
                width: parent.width
                topPadding: 4
                bottomPadding: 4
                horizontalAlignment: root.state.query === "" ? Text.AlignLeft : Text.AlignHCenter
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 14
                opacity: 0.55
                text: root.state.emptyText
            }
            StyledText {
                visible: root.state.query === ""
                topPadding: 6
                textStyle: ThemeSwitcher.theme.titleMedium
                font.pixelSize: 13
                opacity: 0.7
                text: root.state.tabNames[root.state.tab] || ""
            }
        }
        delegate: EmojiCell { objectName: "emoji" + index }
    }

    component EmojiCell: Button {
        required property string modelData
        required property int index
        plain: true
        width: root.cell
        height: root.cell
        onClicked: root.state.pick(modelData)
        Text {
            width: root.cell
            height: root.cell
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: root.cell * 0.62
            text: modelData
        }
    }
}
