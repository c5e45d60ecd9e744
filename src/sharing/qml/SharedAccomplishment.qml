import QtQuick
import Dayloom
import Dayloom.Stats

// The square achievement card: the party picture, the routine's name, the
// streak and one filled tile per streak day (cut off at the card's edge), with
// the "@dayloom" handle at the lower right. Always 400 × 400.
Rectangle {
    id: root
    required property string text
    required property int streak
    readonly property color ink: ThemeSwitcher.theme.onPrimary
    width: 400
    height: 400
    color: ThemeSwitcher.theme.primary
    clip: true

    Column {
        x: 30
        width: parent.width - 60
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -8
        spacing: 8

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            height: 200
            width: parent.width
            fillMode: Image.PreserveAspectFit
            sourceSize.height: 400
            source: "qrc:/assets/elements/party_flat.svg"
        }
        StyledText {
            objectName: "accomplishmentName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.headlineLarge
            font.pixelSize: 26
            color: root.ink
            maximumLineCount: 2
            elide: Text.ElideRight
            text: root.text
        }
        StyledText {
            objectName: "accomplishmentStreak"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 20
            font.weight: Font.Bold
            color: root.ink
            text: root.streak + qsTr(" day streak")
        }
        Item {
            width: parent.width
            height: 40
            clip: true
            Row {
                objectName: "accomplishmentIcons"
                // Centred while the tiles fit, else starting at the left edge.
                x: Math.max(0, (parent.width - width) / 2)
                Repeater {
                    model: Math.max(0, root.streak)
                    Item {
                        width: 50
                        height: 40
                        CompletedIcon {
                            objectName: "accomplishmentIcon"
                            checked: true
                            size: 40
                            fillColor: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.25)
                            accentColor: root.ink
                        }
                    }
                }
            }
        }
    }
    StyledText {
        objectName: "accomplishmentHandle"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 14
        textStyle: ThemeSwitcher.theme.bodyLarge
        font.pixelSize: 14
        font.weight: Font.Bold
        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.7)
        text: "@dayloom"
    }
}
