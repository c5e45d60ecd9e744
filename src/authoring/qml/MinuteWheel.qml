import QtQuick
import Dayloom

// A horizontal wheel of whole minutes (0 to 120), three values visible, the
// selected one in the middle, large and in the primary colour while active.
// From the keyboard it is a Tab stop that Left and Right turn.
ListView {
    id: root
    property int value: 15
    property bool active: true
    property int maximum: 120
    signal picked(int value)

    implicitHeight: 76
    orientation: ListView.Horizontal
    clip: true
    model: maximum + 1
    snapMode: ListView.SnapOneItem
    highlightRangeMode: ListView.StrictlyEnforceRange
    preferredHighlightBegin: width / 3
    preferredHighlightEnd: width * 2 / 3
    highlightMoveDuration: 0
    boundsBehavior: Flickable.StopAtBounds
    activeFocusOnTab: true
    keyNavigationEnabled: false
    Accessible.role: Accessible.SpinBox
    Accessible.name: qsTr("Minutes")
    Accessible.description: value + qsTr(" min")
    Accessible.onIncreaseAction: root.picked(Math.min(maximum, value + 1))
    Accessible.onDecreaseAction: root.picked(Math.max(0, value - 1))
    Keys.onRightPressed: root.picked(Math.min(maximum, value + 1))
    Keys.onLeftPressed: root.picked(Math.max(0, value - 1))
    FocusRing { parent: root; cornerRadius: 12 }
    // Only the user's own moves report a value; laying out never does.
    function sync() {
        positionViewAtIndex(value, ListView.Center)
        currentIndex = value
    }
    onMovementEnded: if (currentIndex !== value) root.picked(currentIndex)
    onWidthChanged: sync()
    onValueChanged: if (!moving) sync()
    Component.onCompleted: sync()

    delegate: Item {
        id: cell
        required property int index
        readonly property bool selected: ListView.isCurrentItem
        objectName: "minute" + index
        width: root.width / 3
        height: root.height
        StyledText {
            anchors.centerIn: parent
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: cell.selected ? 30 : 18
            color: cell.selected && root.active ? ThemeSwitcher.theme.primary : ThemeSwitcher.theme.onSurface
            opacity: cell.selected ? (root.active ? 1 : 0.35) : 0.45
            text: cell.index + qsTr(" min")
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.picked(cell.index)
        }
    }
}
