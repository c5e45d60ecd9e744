import QtQuick
import Dayloom

// Six colour buttons in three columns (Blue, Green, Purple / Pink, Indigo,
// Turquoise). A tap reports the colour's name, then switches to that colour
// keeping the current brightness.
Rectangle {
    id: root
    property real spacing: 45
    property real borderWidth: 4
    property bool showBorder: true
    property real buttonSize: 45
    signal colourChosen(string name)

    implicitWidth: grid.implicitWidth + 40
    implicitHeight: grid.implicitHeight + 40
    color: ThemeSwitcher.theme.surface
    radius: 20
    border.width: showBorder ? borderWidth : 0
    border.color: Qt.rgba(ThemeSwitcher.theme.secondary.r, ThemeSwitcher.theme.secondary.g,
                          ThemeSwitcher.theme.secondary.b, 0.5)

    Grid {
        id: grid
        anchors.centerIn: parent
        columns: 3
        rowSpacing: 25
        columnSpacing: root.spacing
        Repeater {
            model: ThemeSwitcher.pickerColours()
            ColorSchemeButton {
                required property var modelData
                themeId: modelData.lightId
                diameter: root.buttonSize
                selected: ThemeSwitcher.markedColour === modelData.lightId
                onClicked: {
                    root.colourChosen(modelData.name)
                    ThemeSwitcher.pickColour(modelData.lightId)
                }
            }
        }
    }
}
