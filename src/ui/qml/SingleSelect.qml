import QtQuick
import Dayloom

// One plain button per value, drawn by the active builder for the selected value
// and the inactive builder otherwise. Layout: an equal-width row (row), a grid
// (columns > 0, 10 apart), or a list (horizontal and scrollable when horizontal).
Item {
    id: root
    property Component activeBuilder
    property Component inactiveBuilder
    property var labels: []
    property var values: []
    property var value: undefined
    property bool row: false
    property int columns: 0
    property bool horizontal: false
    property real optionHeight: 50
    property real optionWidth: 120
    signal selected(var value)

    implicitHeight: row ? optionHeight
                  : columns > 0 ? Math.ceil(values.length / columns) * (optionHeight + 10) - 10
                  : horizontal ? optionHeight : values.length * optionHeight

    function choose(v) {
        root.value = v
        root.selected(v)
    }

    Component {
        id: option
        Button {
            property int index: -1
            objectName: "option" + index
            plain: true
            Accessible.role: Accessible.RadioButton
            Accessible.checkable: true
            Accessible.checked: root.value === root.values[index]
            accessibleName: root.labels[index] !== undefined ? String(root.labels[index]) : ""
            onClicked: root.choose(root.values[index])
            OptionLoader {
                width: parent ? parent.width : 0
                height: parent ? parent.height : 0
                label: root.labels[index] !== undefined ? root.labels[index] : ""
                value: root.values[index]
                isActive: root.value === root.values[index]
                activeBuilder: root.activeBuilder
                inactiveBuilder: root.inactiveBuilder
            }
        }
    }

    Row {
        visible: root.row
        anchors.fill: parent
        Repeater {
            model: root.row ? root.values.length : 0
            delegate: Loader {
                required property int index
                width: root.width / Math.max(1, root.values.length)
                height: root.optionHeight
                sourceComponent: option
                onLoaded: item.index = index
            }
        }
    }
    Grid {
        visible: !root.row && root.columns > 0
        anchors.fill: parent
        columns: Math.max(1, root.columns)
        spacing: 10
        Repeater {
            model: !root.row && root.columns > 0 ? root.values.length : 0
            delegate: Loader {
                required property int index
                width: (root.width - 10 * (root.columns - 1)) / Math.max(1, root.columns)
                height: root.optionHeight
                sourceComponent: option
                onLoaded: item.index = index
            }
        }
    }
    ListView {
        id: list
        visible: !root.row && root.columns <= 0
        anchors.fill: parent
        orientation: root.horizontal ? ListView.Horizontal : ListView.Vertical
        interactive: root.horizontal
        clip: true
        model: !root.row && root.columns <= 0 ? root.values.length : 0
        delegate: Loader {
            required property int index
            width: root.horizontal ? root.optionWidth : list.width
            height: root.optionHeight
            sourceComponent: option
            onLoaded: item.index = index
        }
        Component.onCompleted: {
            const i = root.values.indexOf(root.value)
            if (i >= 0)
                positionViewAtIndex(i, ListView.Beginning)
        }
    }
}
