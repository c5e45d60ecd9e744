import QtQuick

// A single-colour icon: an asset under assets/ drawn in the given colour.
// name: "check" (the checkmark element) or an icon of assets/icons.
Item {
    id: root
    property string name: "check"
    property color color: "black"
    property real size: 24
    implicitWidth: size
    implicitHeight: size

    Image {
        anchors.fill: parent
        sourceSize.width: Math.max(1, Math.round(root.size * 2))
        sourceSize.height: Math.max(1, Math.round(root.size * 2))
        source: "image://tinted/assets/" + (root.name === "check" ? "elements/checkmark.svg"
                                                                   : "icons/" + root.name + ".svg")
                + "?" + String(root.color).replace("#", "")
        smooth: true
        cache: true
    }
}
