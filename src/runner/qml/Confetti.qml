import QtQuick

// Confetti falling over the whole parent for `duration` ms after start(); it
// takes no taps and disappears when it ends.
Item {
    id: root
    property int duration: 2000
    property int pieces: 70
    readonly property bool running: fall.running
    property real progress: 0
    readonly property var colours: ["#ff595e", "#ffca3a", "#8ac926", "#1982c4", "#6a4c93", "#ff924c"]
    visible: running
    enabled: false

    function start() { fall.restart() }

    NumberAnimation {
        id: fall
        target: root
        property: "progress"
        from: 0
        to: 1
        duration: root.duration
        easing.type: Easing.Linear
    }

    Repeater {
        model: root.pieces
        Rectangle {
            required property int index
            // Fixed pseudo-random values per piece, so every run looks alike.
            readonly property real seed: Math.abs(Math.sin(index * 12.9898) * 43758.5453) % 1
            readonly property real seed2: Math.abs(Math.sin(index * 78.233) * 12345.678) % 1
            readonly property real speed: 0.8 + seed2 * 0.7
            width: 6 + seed * 6
            height: 10 + seed2 * 6
            radius: index % 3 === 0 ? width / 2 : 1
            color: root.colours[index % root.colours.length]
            x: seed * root.width + Math.sin(root.progress * 10 + index) * 18
            y: -40 - seed2 * root.height * 0.5 + root.progress * speed * (root.height * 1.5)
            rotation: (seed * 360 + root.progress * 720 * (index % 2 === 0 ? 1 : -1))
            opacity: root.progress > 0.85 ? (1 - root.progress) / 0.15 : 1
        }
    }
}
