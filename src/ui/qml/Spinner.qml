import QtQuick

// A turning arc that shows work in progress.
Item {
    id: root
    property color color: "white"
    property real lineWidth: 3
    property bool running: visible
    implicitWidth: 28
    implicitHeight: 28

    Canvas {
        id: arc
        anchors.fill: parent
        renderTarget: Canvas.Image
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = root.color
            ctx.lineWidth = root.lineWidth
            ctx.lineCap = "round"
            ctx.beginPath()
            const r = Math.min(width, height) / 2 - root.lineWidth
            ctx.arc(width / 2, height / 2, r, 0, Math.PI * 1.5)
            ctx.stroke()
        }
        RotationAnimator on rotation {
            running: root.running
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }
    onColorChanged: arc.requestPaint()
}
