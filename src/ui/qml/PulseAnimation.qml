import QtQuick

// Breathes its content between 1.1 and 0.9, 1.6 s each way (ease-in), while shown.
Item {
    id: root
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    Item {
        id: holder
        anchors.fill: parent
        transformOrigin: Item.Center
        SequentialAnimation on scale {
            running: root.visible
            loops: Animation.Infinite
            NumberAnimation { from: 1.1; to: 0.9; duration: 1600; easing.type: Easing.InQuad }
            NumberAnimation { from: 0.9; to: 1.1; duration: 1600; easing.type: Easing.InQuad }
        }
    }
}
