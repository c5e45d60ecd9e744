import QtQuick

// Put inside a screen: emits drawn() once, when the window has swapped the
// first frame since the screen was made (frames may be reported more than once
// before the handler runs).
Item {
    id: root
    signal drawn()
    property bool done: false

    Connections {
        target: root.Window.window
        enabled: !root.done
        function onFrameSwapped() {
            if (root.done)
                return
            root.done = true
            root.drawn()
        }
    }
}
