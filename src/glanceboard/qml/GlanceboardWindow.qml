import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Dayloom.Glanceboard

// The widget on the desktop: a small frameless window that stays on top.
// Dragging moves it (the place is kept); the right button offers starting at
// login and closing.
Window {
    id: window
    required property GlanceboardHost host
    flags: Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.Tool
    width: 364
    height: 170
    color: "transparent"
    title: "Dayloom: Next Routine"
    visible: true

    Component.onCompleted: {
        const p = host.position
        if (p.x >= 0 && p.y >= 0) {
            x = p.x
            y = p.y
        } else {
            x = Screen.width - width - 24
            y = 48
        }
    }
    onXChanged: saveTimer.restart()
    onYChanged: saveTimer.restart()
    Timer {
        id: saveTimer
        interval: 500
        onTriggered: window.host.position = Qt.point(window.x, window.y)
    }

    GlanceboardWidget {
        id: widget
        anchors.fill: parent
        view: window.host.view
    }
    // Over the widget: a drag moves the window, a right click opens the menu;
    // a plain click falls through to the widget's tap.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        property point pressedAt
        onPressed: mouse => {
            pressedAt = Qt.point(mouse.x, mouse.y)
            if (mouse.button === Qt.RightButton)
                menu.popup()
        }
        onPositionChanged: mouse => {
            if (Math.abs(mouse.x - pressedAt.x) + Math.abs(mouse.y - pressedAt.y) > 6)
                window.startSystemMove()
        }
        onClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                window.host.view.tap()
        }
    }
    Menu {
        id: menu
        MenuItem {
            objectName: "autostartItem"
            text: "Start at login"
            checkable: true
            checked: window.host.autostart
            onTriggered: window.host.autostart = checked
        }
        MenuItem {
            text: "Close"
            onTriggered: Qt.quit()
        }
    }
}
