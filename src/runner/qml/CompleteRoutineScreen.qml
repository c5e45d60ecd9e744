import QtQuick
import Dayloom
import Dayloom.Runner

// The run screen: the header (steps left, music, progress, close) over one page
// per step, each holding its step card. Pages cannot be swiped; the state moves
// between them. Keys: Tab moves between the buttons of the header and of the
// current step, Enter presses one, Space completes the current step and
// Escape asks whether to cancel the run.
FocusScope {
    id: root
    required property CompleteRoutineScreenState state

    Component.onCompleted: Navigator.setBackAllowed(false)
    Keys.onSpacePressed: root.state.completeCurrentStep()
    Keys.onEscapePressed: root.state.cancel()

    Rectangle {
        anchors.fill: parent
        color: ThemeSwitcher.theme.background
    }

    RunHeader {
        id: header
        run: root.state
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 12
    }

    Item {
        id: pages
        objectName: "pages"
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true

        Item {
            id: strip
            x: -root.state.currentIndex * pages.width
            width: pages.width * root.state.stepCount
            height: pages.height
            Behavior on x {
                NumberAnimation { duration: root.state.pageMoveMs; easing.type: Easing.InBounce }
            }
            Repeater {
                model: root.state.cards
                TimerCard {
                    required property var modelData
                    required property int index
                    objectName: "page" + index
                    card: modelData
                    x: index * pages.width
                    width: pages.width
                    height: pages.height
                    // Pages away from the current one are not drawn; only the
                    // current one takes the keyboard.
                    visible: Math.abs(index - root.state.currentIndex) <= 1
                    enabled: index === root.state.currentIndex
                }
            }
        }
    }
}
