import QtQuick
import Dayloom

// A full-width outlined button showing a value, or its hint in the hint colour.
Button {
    id: root
    property string text
    property bool hint: false
    width: parent ? parent.width : 200
    height: 56
    radius: 14
    centred: false
    borderWidth: 1.5
    borderColor: Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                         ThemeSwitcher.theme.onBackground.b, 0.25)
    StyledText {
        x: 18
        width: root.width - 36
        height: root.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
        textStyle: ThemeSwitcher.theme.headlineMedium
        font.pixelSize: 17
        color: root.hint ? Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                                   ThemeSwitcher.theme.onBackground.b, 0.45)
                         : ThemeSwitcher.theme.onBackground
        text: root.text
    }
}
