import QtQuick
import Dayloom
import Dayloom.Authoring
import Dayloom.Runner

// The subtask list of the breakdown: "Subtasks" with "Delete all", the
// subtasks (tick to complete, long press and drag to reorder) and a plus
// button that adds one by hand.
Item {
    id: root
    required property BreakdownScreenState state
    readonly property real rowHeight: 58
    implicitHeight: 44 + Math.min(6, root.state.rows.length) * (rowHeight + 8) + 76

    Item {
        id: header
        width: parent.width
        height: 36
        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            text: qsTr("Subtasks")
        }
        Button {
            objectName: "deleteAllButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: deleteAllText.implicitWidth + 24
            height: 32
            radius: 16
            color: Qt.rgba(ThemeSwitcher.theme.error.r, ThemeSwitcher.theme.error.g,
                           ThemeSwitcher.theme.error.b, 0.12)
            onClicked: root.state.deleteAll()
            StyledText {
                id: deleteAllText
                textStyle: ThemeSwitcher.theme.labelLarge
                font.pixelSize: 13
                font.weight: Font.Bold
                color: ThemeSwitcher.theme.error
                text: qsTr("Delete all")
            }
        }
    }

    ListView {
        id: list
        objectName: "subtaskList"
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.bottom: plusButton.top
        anchors.bottomMargin: 10
        width: parent.width
        spacing: 8
        clip: true
        interactive: !dragArea.drag.active
        model: root.state.buttons
        add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
        remove: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 200 } }
        displaced: Transition { NumberAnimation { property: "y"; duration: 200 } }
        delegate: Item {
            id: row
            required property QtObject modelData
            required property int index
            objectName: "subtaskRow" + index
            width: list.width
            height: root.rowHeight
            SubtaskButton {
                width: row.width
                height: row.height
                state: row.modelData
                color: ThemeSwitcher.theme.background
            }
        }
        // Long press and drag: the row follows the finger and lands where it is let go.
        MouseArea {
            id: dragArea
            property int from: -1
            property Item dragged: null
            anchors.fill: parent
            anchors.rightMargin: 56 // the tick stays tappable
            pressAndHoldInterval: 350
            drag.axis: Drag.YAxis
            onPressAndHold: mouse => {
                const item = list.itemAt(mouse.x, mouse.y + list.contentY)
                if (!item)
                    return
                from = item.index
                dragged = item
                item.z = 10
                item.opacity = 0.85
                drag.target = item
            }
            onClicked: mouse => { // a short tap opens the row's subtask editor
                const item = list.itemAt(mouse.x, mouse.y + list.contentY)
                if (item)
                    item.modelData.edit()
            }
            onReleased: finish()
            onCanceled: finish()
            function finish() {
                if (!dragged)
                    return
                const to = Math.max(0, Math.min(root.state.rows.length - 1,
                                                Math.round(dragged.y / (root.rowHeight + list.spacing))))
                dragged.z = 0
                dragged.opacity = 1
                drag.target = null
                dragged = null
                if (to !== from)
                    root.state.move(from, to)
                else
                    list.forceLayout()
                from = -1
            }
        }
    }

    Button {
        id: plusButton
        objectName: "addSubtaskButton"
        accessibleName: qsTr("Add subtask")
        anchors.bottom: parent.bottom
        width: parent.width
        height: 56
        radius: 28
        color: ThemeSwitcher.theme.background
        borderColor: Qt.rgba(ThemeSwitcher.theme.primary.r, ThemeSwitcher.theme.primary.g,
                             ThemeSwitcher.theme.primary.b, 0.5)
        borderWidth: 2
        onClicked: root.state.addSubtask()
        Icon { name: "plus"; size: 26; color: ThemeSwitcher.theme.primary }
    }
}
