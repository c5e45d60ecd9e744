import QtQuick
import Dayloom

// The empty-state card: the dream illustration above the text, in the theme's
// tertiary colour (secondary when the theme has none).
Item {
    id: root
    property string text
    objectName: "nothingThere"
    height: column.height + 40
    Column {
        id: column
        y: 20
        width: parent.width
        spacing: 14
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 170
            height: 170
            fillMode: Image.PreserveAspectFit
            source: "qrc:/assets/illustrations/" + ThemeSwitcher.themePath + "dream_flat.png"
            sourceSize.width: 340
        }
        StyledText {
            objectName: "nothingThereText"
            width: parent.width - 40
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.bodyLarge
            color: ThemeSwitcher.theme.tertiary.a > 0 ? ThemeSwitcher.theme.tertiary : ThemeSwitcher.theme.secondary
            text: root.text
        }
    }
}
