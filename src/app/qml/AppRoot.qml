import QtQuick
import Dayloom
import Dayloom.App

// The app window: draws the navigator's route stack. Pages slide or fade in;
// sheets rise from the bottom over a scrim. Screens are laid out at the window's
// width, except between 800 and 1000 logical pixels, where they are laid out 800
// wide and scaled to fit.
Window {
    id: root
    width: 390
    height: 844
    visible: true
    title: "Dayloom"
    color: ThemeSwitcher.theme.background

    Item {
        id: frame
        objectName: "responsiveFrame"
        readonly property real layoutWidth: AppState.layoutWidth(root.width)
        readonly property real factor: root.width / layoutWidth
        width: layoutWidth
        height: root.height / factor
        scale: factor
        transformOrigin: Item.TopLeft

        RouteStack {
            anchors.fill: parent
            focus: true
            Keys.onEscapePressed: Navigator.back()
            Keys.onBackPressed: Navigator.back()
        }
    }
}
