import QtQuick
import Dayloom
import Dayloom.Reminders

// The time-of-day wheels (230 high): hours and minutes, with an AM/PM wheel on
// the 12-hour clock. A wheel that comes to rest reports its index. From the
// keyboard each wheel is a Tab stop that Up and Down turn.
Item {
    id: root
    required property TimeWheelState wheel
    readonly property real rowHeight: height / 5
    implicitHeight: 230
    implicitWidth: row.implicitWidth

    component Wheel: ListView {
        id: list
        signal rested(int index)
        property string accessibleName
        function step(by) {
            const next = Math.max(0, Math.min(count - 1, currentIndex + by))
            if (next === currentIndex)
                return
            currentIndex = next
            rested(next)
        }
        activeFocusOnTab: true
        keyNavigationEnabled: false
        Accessible.role: Accessible.SpinBox
        Accessible.name: accessibleName
        Accessible.description: currentItem ? currentItem.text : ""
        Accessible.onIncreaseAction: step(1)
        Accessible.onDecreaseAction: step(-1)
        Keys.onUpPressed: step(-1)
        Keys.onDownPressed: step(1)
        FocusRing { parent: list; cornerRadius: 12 }
        width: 76
        height: root.height
        clip: true
        snapMode: ListView.SnapToItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: (height - root.rowHeight) / 2
        preferredHighlightEnd: (height + root.rowHeight) / 2
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        onMovementEnded: list.rested(currentIndex)
        delegate: Component {
            StyledText {
                id: cell
                required property var modelData
                required property int index
                readonly property bool chosen: ListView.isCurrentItem
                width: list.width
                height: root.rowHeight
                textStyle: ThemeSwitcher.theme.headlineMedium
                font.pixelSize: cell.chosen ? 30 : 24
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: cell.chosen ? ThemeSwitcher.theme.primary : ThemeSwitcher.theme.onSurface
                opacity: cell.chosen ? 1 : 0.4
                text: modelData
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        list.currentIndex = cell.index
                        list.rested(cell.index)
                    }
                }
            }
        }
    }

    Rectangle { // the band of the chosen values
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: root.rowHeight
        radius: 12
        color: Qt.rgba(ThemeSwitcher.theme.primary.r, ThemeSwitcher.theme.primary.g,
                       ThemeSwitcher.theme.primary.b, 0.12)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Wheel {
            id: hours
            objectName: "hourWheel"
            accessibleName: qsTr("Hour")
            model: root.wheel.hourLabels
            onRested: index => root.wheel.pickHour(index)
        }
        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 30
            color: ThemeSwitcher.theme.primary
            text: ":"
        }
        Wheel {
            id: minutes
            objectName: "minuteWheel"
            accessibleName: qsTr("Minute")
            model: root.wheel.minuteLabels
            onRested: index => root.wheel.pickMinute(index)
        }
        Wheel {
            id: period
            objectName: "periodWheel"
            accessibleName: qsTr("AM or PM")
            visible: !root.wheel.is24Hour
            model: root.wheel.periodLabels
            onRested: index => root.wheel.pickPeriod(index)
        }
    }

    // The wheels follow the time set from code.
    function sync() {
        hours.currentIndex = root.wheel.hourIndex
        minutes.currentIndex = root.wheel.minuteIndex
        period.currentIndex = root.wheel.periodIndex
    }
    Connections {
        target: root.wheel
        function onTimeChanged() { root.sync() }
    }
    Component.onCompleted: sync()
}
