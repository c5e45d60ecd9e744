import QtQuick

// Text drawn in one of the theme's text styles (ThemeSwitcher.theme.headlineLarge …).
Text {
    property var textStyle
    font.family: textStyle ? textStyle.family : "Nunito"
    font.pixelSize: textStyle ? textStyle.size : 14
    font.weight: textStyle ? textStyle.weight : Font.Normal
    font.letterSpacing: textStyle ? textStyle.letterSpacing : 0
    color: textStyle ? textStyle.color : "black"
    wrapMode: Text.WordWrap
}
