import QtQuick
import QtQuick.Controls as QQC
import Dayloom

// The shared text input: filled, no outline, corner radius 10, padding 20 on every
// side (Constants.textFieldDecoration).
QQC.TextField {
    id: root
    property color fillColor: ThemeSwitcher.theme.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.05)
    padding: 20
    font.family: ThemeSwitcher.theme.fontFamily
    font.pixelSize: 17
    font.weight: Font.DemiBold
    color: ThemeSwitcher.theme.onSurface
    placeholderTextColor: Qt.rgba(ThemeSwitcher.theme.onSurface.r, ThemeSwitcher.theme.onSurface.g,
                                  ThemeSwitcher.theme.onSurface.b, 0.45)
    selectByMouse: true
    Accessible.name: placeholderText
    background: Rectangle {
        radius: 10
        color: root.fillColor
        border.width: root.activeFocus ? 2 : 0
        border.color: ThemeSwitcher.theme.primary
    }
}
