import QtQuick
import Dayloom
import Dayloom.Authoring

// The routine editor's step cards: a tap edits a step; a press held for 400 ms
// lifts the card, and dropping it reports the new position. Insertions,
// removals and moves are animated.
ListView {
    id: list
    signal moved(int from, int to)
    interactive: false
    implicitHeight: contentHeight
    height: contentHeight
    spacing: 0

    // Where a lifted card lands: the number of other cards whose middle lies above its middle.
    function targetIndex(row) {
        const middle = row.y + row.dragOffset + row.height / 2
        let index = 0
        for (let i = 0; i < count; ++i) {
            const other = itemAtIndex(i)
            if (other && other !== row && other.y + other.height / 2 < middle)
                ++index
        }
        return index
    }

    add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 } }
    remove: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 200 } }
    displaced: Transition { NumberAnimation { property: "y"; duration: 250; easing.type: Easing.OutCubic } }
    move: Transition { NumberAnimation { property: "y"; duration: 250; easing.type: Easing.OutCubic } }

    delegate: Item {
        id: row
        required property int index
        required property StepCardState card
        property real dragOffset: 0
        property bool lifted: false
        property bool held: false
        objectName: "routineStep" + index
        width: ListView.view.width
        height: cardItem.implicitHeight + 10
        z: lifted ? 10 : 0

        StepCard {
            id: cardItem
            card: row.card
            width: parent.width
            height: implicitHeight
            y: row.dragOffset
            scale: row.lifted ? 1.03 : 1
            Behavior on scale { NumberAnimation { duration: 120 } }
        }
        MouseArea {
            objectName: "stepArea"
            anchors.fill: parent
            pressAndHoldInterval: 400
            preventStealing: row.lifted
            property real startY: 0
            onPressed: mouse => { startY = mouse.y; row.held = false }
            onPressAndHold: { row.held = true; row.lifted = true }
            onPositionChanged: mouse => { if (row.lifted) row.dragOffset = mouse.y - startY }
            onReleased: {
                if (!row.lifted)
                    return
                const to = list.targetIndex(row)
                row.lifted = false
                row.dragOffset = 0
                list.moved(row.index, to)
            }
            onCanceled: { row.lifted = false; row.dragOffset = 0 }
            onClicked: if (!row.held) row.card.tap()
        }
    }
}
