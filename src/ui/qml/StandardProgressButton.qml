import QtQuick
import Dayloom

// Runs an asynchronous action once per tap: while it runs, taps are ignored and a
// spinner on a primary-coloured pill replaces the content. The action may return
// a promise-like object (then(onDone, onFailed), such as a QmlPromise); a plain
// return ends at once. A failing action ends the spinner like a finished one.
Item {
    id: root
    property var action: null
    property bool running: false
    default property alias content: plainButton.content
    implicitWidth: running ? parent ? parent.width : 200 : plainButton.implicitWidth
    implicitHeight: running ? 60 : plainButton.implicitHeight

    function trigger() {
        if (root.running)
            return
        Device.print("pressing")
        root.running = true
        let result
        try {
            result = root.action ? root.action() : undefined
        } catch (e) {
            root.running = false
            throw e
        }
        if (result && typeof result.then === "function") {
            const stop = function () { root.running = false }
            result.then(stop, stop)
        } else
            root.running = false
    }

    Button {
        id: plainButton
        objectName: "progressContent"
        visible: !root.running
        plain: true
        anchors.fill: parent
        onClicked: root.trigger()
    }
    Item {
        objectName: "progressSpinner"
        visible: root.running
        anchors.fill: parent
        Glow {
            anchors.fill: pill
            radius: 100
            color: Qt.rgba(ThemeSwitcher.theme.primary.r, ThemeSwitcher.theme.primary.g,
                           ThemeSwitcher.theme.primary.b, 0.5)
        }
        Rectangle {
            id: pill
            anchors.fill: parent
            radius: 100
            color: ThemeSwitcher.theme.primary
        }
        Spinner {
            anchors.centerIn: parent
            height: Math.min(32, parent.height * 0.55)
            width: height
            running: root.running
            color: Qt.rgba(1, 1, 1, 0.47)
        }
        MouseArea { anchors.fill: parent } // taps while running go nowhere
    }
}
