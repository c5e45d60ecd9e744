import QtQuick
import Dayloom

// An on/off switch in the theme's colours; a tap flips it and emits toggled().
Item {
    id: root
    property bool checked: false
    signal toggled(bool checked)
    implicitWidth: 52
    implicitHeight: 32
    property string accessibleName: ""
    activeFocusOnTab: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: accessibleName
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onToggleAction: flip()
    Accessible.onPressAction: flip()
    Keys.onSpacePressed: flip()
    Keys.onReturnPressed: flip()
    Keys.onEnterPressed: flip()
    function flip() {
        Device.lightImpact()
        root.toggled(!root.checked)
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.checked ? ThemeSwitcher.theme.primary
                            : Qt.rgba(ThemeSwitcher.theme.onSurface.r, ThemeSwitcher.theme.onSurface.g,
                                      ThemeSwitcher.theme.onSurface.b, 0.18)
        Behavior on color { ColorAnimation { duration: 150 } }
        Rectangle {
            width: parent.height - 6
            height: width
            radius: width / 2
            y: 3
            x: root.checked ? parent.width - width - 3 : 3
            color: "white"
            Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.flip()
    }
    FocusRing { cornerRadius: root.height / 2 }
}
