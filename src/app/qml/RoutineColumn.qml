import QtQuick
import Dayloom
import Dayloom.App

// One routine on a page: its trigger, the card that swipes both ways (from the
// left: vacation, duplicate, undo; from the right: complete), "Mark as finished"
// and the tap guide. Swipes follow a mouse drag as well as touch.
Column {
    id: root
    required property var row
    required property HomeScreenState home
    readonly property string routineKey: row.routineKey
    property real offset: 0
    readonly property real openLeft: width * 0.7
    readonly property real openRight: -width * 0.4
    spacing: 8
    bottomPadding: 12

    function settle() {
        offset = offset > openLeft * 0.4 ? openLeft : offset < openRight * 0.4 ? openRight : 0
    }
    function act(action) {
        offset = 0
        action(routineKey)
    }

    Loader {
        active: root.row.trigger !== ""
        visible: active
        width: parent.width
        sourceComponent: Rectangle {
            objectName: "triggerLine"
            height: triggerText.height + 16
            radius: 12
            color: Qt.rgba(ThemeSwitcher.theme.primary.r, ThemeSwitcher.theme.primary.g, ThemeSwitcher.theme.primary.b, 0.12)
            StyledText {
                id: triggerText
                x: 14
                y: 8
                width: parent.width - 28
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 14
                color: ThemeSwitcher.theme.primary
                text: root.row.trigger
            }
        }
    }

    // From the keyboard: Tab reaches the card, Enter opens the routine (or
    // closes the actions), Right shows the actions on the left, Left the
    // completion on the right; Tab then reaches their buttons.
    Item {
        id: swipeArea
        objectName: "routineSwipeArea"
        width: parent.width
        height: card.height
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: root.row.name
        Accessible.onPressAction: root.home.tapRoutine(root.routineKey, root.row.tapGuide)
        Keys.onReturnPressed: root.offset !== 0 ? root.offset = 0 : root.home.tapRoutine(root.routineKey, root.row.tapGuide)
        Keys.onEnterPressed: root.offset !== 0 ? root.offset = 0 : root.home.tapRoutine(root.routineKey, root.row.tapGuide)
        Keys.onRightPressed: root.offset = root.offset < 0 ? 0 : root.openLeft
        Keys.onLeftPressed: root.offset = root.offset > 0 ? 0 : root.openRight
        FocusRing { cornerRadius: 20 }

        // The actions exist only while the card is moved aside.
        Loader {
            active: root.offset > 0
            width: root.openLeft
            height: parent.height
            sourceComponent: Component {
                Row {
                    objectName: "leftActions"
                    width: root.openLeft
                    height: parent.height
                    Repeater {
                        model: [{ name: "vacationAction", icon: "vacation", label: root.row.isVacation ? qsTr("Track") : qsTr("Vacation") },
                                { name: "duplicateAction", icon: "duplicate", label: qsTr("Duplicate") },
                                { name: "undoAction", icon: "undo", label: qsTr("Undo") }]
                        delegate: Button {
                            id: action
                            required property var modelData
                            required property int index
                            objectName: modelData.name
                            width: root.openLeft / 3
                            height: swipeArea.height
                            radius: 20
                            noScale: true
                            onClicked: root.act(index === 0 ? root.home.askVacation : index === 1 ? root.home.askDuplicate : root.home.undo)
                            Column {
                                spacing: 6
                                Icon {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    name: action.modelData.icon
                                    size: 26
                                    color: ThemeSwitcher.theme.onSurface
                                }
                                StyledText {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    textStyle: ThemeSwitcher.theme.bodyLarge
                                    font.pixelSize: 13
                                    color: ThemeSwitcher.theme.onSurface
                                    text: action.modelData.label
                                }
                            }
                        }
                    }
                }
            }
        }
        Loader {
            active: root.offset < 0
            anchors.right: parent.right
            width: -root.openRight
            height: parent.height
            sourceComponent: Component {
                Button {
                    objectName: "completeAction"
                    accessibleName: qsTr("Complete")
                    radius: 20
                    noScale: true
                    color: ThemeSwitcher.theme.primary
                    onClicked: root.act(root.home.complete)
                    Icon {
                        name: "check"
                        size: 40
                        color: ThemeSwitcher.theme.onPrimary
                    }
                }
            }
        }

        // Below the card, moving with it: drags and taps on the card itself.
        MouseArea {
            id: dragArea
            objectName: "routineCardArea"
            x: root.offset
            width: parent.width
            height: parent.height
            property real pressX: 0
            property real pressY: 0
            property real startOffset: 0
            property int axis: 0 // 0: undecided, 1: horizontal swipe, 2: vertical scroll
            onPressed: (mouse) => {
                const p = mapToItem(swipeArea, mouse.x, mouse.y)
                pressX = p.x
                pressY = p.y
                startOffset = root.offset
                axis = 0
            }
            onPositionChanged: (mouse) => {
                const p = mapToItem(swipeArea, mouse.x, mouse.y)
                const dx = p.x - pressX
                const dy = p.y - pressY
                if (axis === 0) {
                    if (Math.abs(dx) > 6 && Math.abs(dx) > Math.abs(dy)) {
                        axis = 1
                        preventStealing = true
                    } else if (Math.abs(dy) > 6) {
                        axis = 2
                    }
                }
                if (axis === 1)
                    root.offset = Math.max(root.openRight, Math.min(root.openLeft, startOffset + dx))
            }
            onReleased: {
                if (axis === 1)
                    root.settle()
                preventStealing = false
            }
            onCanceled: {
                root.settle()
                preventStealing = false
            }
            onClicked: {
                if (axis === 1)
                    return
                if (root.offset !== 0)
                    root.offset = 0
                else
                    root.home.tapRoutine(root.routineKey, root.row.tapGuide)
            }
        }

        Loader {
            id: card
            x: root.offset
            width: parent.width
            sourceComponent: root.row.isPrio ? prioCard : normalCard
            Behavior on x {
                enabled: dragArea.axis !== 1 || !dragArea.pressed
                NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
            }
        }
        Component {
            id: normalCard
            RoutineCard { row: root.row }
        }
        Component {
            id: prioCard
            PrioRoutineCard {
                row: root.row
                onQuickStart: root.home.quickStart(root.routineKey)
            }
        }
    }

    Loader {
        active: root.row.markFinished
        visible: active
        width: parent.width
        sourceComponent: Item {
            height: 36
            Button {
                objectName: "markFinishedButton"
                anchors.right: parent.right
                width: finishRow.width + 8
                height: 36
                plain: true
                onClicked: root.home.markFinished(root.routineKey)
                Row {
                    id: finishRow
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "check"
                        size: 16
                        color: ThemeSwitcher.theme.primary
                    }
                    StyledText {
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: ThemeSwitcher.theme.bodyLarge
                        font.pixelSize: 14
                        color: ThemeSwitcher.theme.primary
                        text: qsTr("Mark as finished")
                    }
                }
            }
        }
    }

    Loader {
        active: root.row.tapGuide
        visible: active
        sourceComponent: Row {
            objectName: "tapGuide"
            spacing: 10
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "tap"
                size: 26
                color: ThemeSwitcher.theme.primary
            }
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 14
                text: qsTr("Tap to access the routine,\nswipe it left or right for more actions")
            }
        }
    }
}
