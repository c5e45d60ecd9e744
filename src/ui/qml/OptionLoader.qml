import QtQuick

// Shows one option of a selection control with the active or inactive builder.
// The builder's root item may declare `label` and `value` properties.
Loader {
    id: root
    property string label
    property var value
    property bool isActive: false
    property Component activeBuilder
    property Component inactiveBuilder
    sourceComponent: isActive ? activeBuilder : inactiveBuilder
    onLoaded: {
        if ("label" in item)
            item.label = Qt.binding(() => root.label)
        if ("value" in item)
            item.value = Qt.binding(() => root.value)
    }
}
