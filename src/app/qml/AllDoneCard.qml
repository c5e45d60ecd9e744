import QtQuick
import Dayloom

// The card shown when everything of the day is done: the completed illustration
// above the text, on the secondary colour (faint in dark themes).
Rectangle {
    id: root
    property string text
    objectName: "allDoneCard"
    height: column.height + 40
    radius: 20
    color: ThemeSwitcher.dark ? Qt.rgba(ThemeSwitcher.theme.secondary.r, ThemeSwitcher.theme.secondary.g,
                                        ThemeSwitcher.theme.secondary.b, 0.175)
                              : ThemeSwitcher.theme.secondary
    Column {
        id: column
        y: 20
        width: parent.width
        spacing: 12
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 150
            height: 150
            fillMode: Image.PreserveAspectFit
            source: "qrc:/assets/illustrations/" + ThemeSwitcher.themePath + "completed_flat.png"
            sourceSize.width: 300
        }
        StyledText {
            objectName: "allDoneText"
            width: parent.width - 40
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 18
            text: root.text
        }
    }
}
