import QtQuick
import Dayloom

// One Toggle per value; the selection keeps the order in which values were
// chosen and is reported whole after each change. Layouts: list (followed by 160
// of free space), grid (three columns, 1.5 : 1), otherwise a wrapping flow.
Item {
    id: root
    property var labels: []
    property var values: []
    property var initial: []
    property Component activeBuilder: null
    property Component inactiveBuilder: null
    property color activeColor: ThemeSwitcher.theme.primary
    property color inactiveColor: ThemeSwitcher.theme.surface
    property color activeTextColor: ThemeSwitcher.theme.onPrimary
    property color inactiveTextColor: ThemeSwitcher.theme.onSurface
    property real gap: 5
    property string layout: "wrap" // "list", "grid" or "wrap"
    readonly property alias selection: model.selected
    signal changed(var selection)
    implicitHeight: layout === "list" ? column.implicitHeight + 160
                  : layout === "grid" ? grid.implicitHeight : flow.implicitHeight

    SelectionModel {
        id: model
        onChanged: selection => root.changed(selection)
    }
    Component.onCompleted: model.setup(labels, values, initial)

    Component {
        id: defaultActive
        Rectangle {
            property string label
            implicitWidth: activeRow.implicitWidth + 24
            implicitHeight: 40
            radius: root.layout === "grid" ? 8 : 20
            color: root.activeColor
            Row {
                id: activeRow
                anchors.centerIn: parent
                spacing: 6
                Icon { anchors.verticalCenter: parent.verticalCenter; name: "check"; size: 16; color: root.activeTextColor }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: parent.parent.label
                    font.family: ThemeSwitcher.theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: root.activeTextColor
                }
            }
        }
    }
    Component {
        id: defaultInactive
        Rectangle {
            property string label
            implicitWidth: inactiveText.implicitWidth + 24
            implicitHeight: 40
            radius: root.layout === "grid" ? 8 : 20
            color: root.inactiveColor
            Text {
                id: inactiveText
                anchors.centerIn: parent
                text: parent.label
                font.family: ThemeSwitcher.theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Bold
                color: root.inactiveTextColor
            }
        }
    }
    Component {
        id: option
        Toggle {
            id: toggle
            property int index: -1
            objectName: "multiOption" + index
            accessibleName: root.labels[index] !== undefined ? String(root.labels[index]) : ""
            active: model.selected.indexOf(root.values[index]) >= 0
            implicitWidth: optionView.implicitWidth
            activeView: null
            inactiveView: null
            onTurnedOn: model.setSelected(root.values[index], true)
            onTurnedOff: model.setSelected(root.values[index], false)
            OptionLoader {
                id: optionView
                width: toggle.width
                height: toggle.height
                label: root.labels[toggle.index] !== undefined ? root.labels[toggle.index] : ""
                value: root.values[toggle.index]
                isActive: toggle.active
                activeBuilder: root.activeBuilder ? root.activeBuilder : defaultActive
                inactiveBuilder: root.inactiveBuilder ? root.inactiveBuilder : defaultInactive
            }
        }
    }

    Column {
        id: column
        visible: root.layout === "list"
        width: root.width
        spacing: root.gap
        Repeater {
            model: root.layout === "list" ? root.values.length : 0
            delegate: Loader {
                required property int index
                width: column.width
                height: 50
                sourceComponent: option
                onLoaded: item.index = index
            }
        }
    }
    Grid {
        id: grid
        visible: root.layout === "grid"
        width: root.width
        columns: 3
        spacing: root.gap
        Repeater {
            model: root.layout === "grid" ? root.values.length : 0
            delegate: Loader {
                required property int index
                width: (grid.width - 2 * root.gap) / 3
                height: width / 1.5
                sourceComponent: option
                onLoaded: item.index = index
            }
        }
    }
    Flow {
        id: flow
        visible: root.layout !== "list" && root.layout !== "grid"
        width: root.width
        spacing: 5
        Repeater {
            model: root.layout !== "list" && root.layout !== "grid" ? root.values.length : 0
            delegate: Loader {
                required property int index
                sourceComponent: option
                onLoaded: item.index = index
            }
        }
    }
}
