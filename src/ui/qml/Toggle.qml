import QtQuick
import Dayloom

// A plain, non-scaling button (40 high) that shows its active or inactive view;
// a tap calls the off- or on-action and flips.
Button {
    id: root
    property bool active: false
    property Component activeView
    property Component inactiveView
    signal turnedOn()
    signal turnedOff()
    plain: true
    noScale: true
    implicitHeight: 40
    implicitWidth: view.implicitWidth
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: active
    onClicked: {
        if (root.active) {
            root.turnedOff()
            root.active = false
        } else {
            root.turnedOn()
            root.active = true
        }
    }
    Loader {
        id: view
        width: root.width
        height: root.height
        sourceComponent: root.active ? root.activeView : root.inactiveView
    }
}
