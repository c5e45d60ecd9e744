import QtQuick
import Dayloom

// A row of step boxes, 32 high and 2 apart: boxes up to the current step in the
// selected colour, the rest in the unselected one. Only reached boxes are tappable.
Item {
    id: root
    property int steps: 1
    property int current: 0
    property color selectedColor: ThemeSwitcher.theme.primary
    property color unselectedColor: ThemeSwitcher.theme.secondary
    property color boxColor: ThemeSwitcher.theme.surface
    signal stepTapped(int index)
    implicitHeight: 32

    Row {
        id: row
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 2
        Repeater {
            model: Math.max(0, root.steps)
            Button {
                required property int index
                objectName: "stepBox" + index
                accessibleName: qsTr("Step %1").arg(index + 1)
                plain: true
                noScale: true
                width: Math.max(8, (root.width - 2 * (root.steps - 1)) / Math.max(1, root.steps))
                height: 32
                onClicked: if (index <= root.current) root.stepTapped(index)
                Rectangle {
                    width: parent.width
                    height: 32
                    radius: 6
                    color: index <= root.current ? root.selectedColor : root.unselectedColor
                    Rectangle {
                        anchors.centerIn: parent
                        readonly property real iconSize: Math.max(4, (1.5 - root.steps / 20) * 18)
                        width: iconSize + 4
                        height: iconSize + 4
                        radius: 4
                        color: root.boxColor
                        Icon {
                            anchors.centerIn: parent
                            size: parent.iconSize
                            name: "check"
                            color: index <= root.current ? root.selectedColor : root.unselectedColor
                        }
                    }
                }
            }
        }
    }
}
