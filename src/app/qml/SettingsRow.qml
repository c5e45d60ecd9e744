import QtQuick
import Dayloom
import Dayloom.Authoring

// A labelled switch: the label (wrapped when long), the switch at the right.
Item {
    id: root
    property string label
    property bool value: false
    property real padding: 10
    signal changedTo(bool on)
    implicitHeight: Math.max(labelText.implicitHeight, toggle.implicitHeight) + 2 * padding

    StyledText {
        id: labelText
        anchors.left: parent.left
        anchors.right: toggle.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        textStyle: ThemeSwitcher.theme.bodyLarge
        font.pixelSize: 16
        color: ThemeSwitcher.theme.onSurface
        wrapMode: Text.WordWrap
        text: root.label
    }
    SwitchToggle {
        id: toggle
        objectName: "switch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        checked: root.value
        onToggled: on => root.changedTo(on)
    }
}
