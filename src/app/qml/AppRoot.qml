import QtQuick
import QtQuick.Window
import Dayloom
import Dayloom.App

// The app window: draws the navigator's route stack. Pages slide or fade in;
// sheets rise from the bottom over a scrim.
Window {
    id: root
    width: 390
    height: 844
    visible: true
    title: "Dayloom"
    color: ThemeSwitcher.theme.background

    RouteStack {
        anchors.fill: parent
        focus: true
        Keys.onEscapePressed: Navigator.back()
        Keys.onBackPressed: Navigator.back()
    }
}
