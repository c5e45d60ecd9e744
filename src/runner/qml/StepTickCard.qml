import QtQuick
import Dayloom

// A step as a card: emoji, name (struck through when done), "{} min" and a
// round check button; the step left off has a primary border. A done card is
// drawn at 30 % opacity.
Rectangle {
    id: root
    required property var step
    property bool tickable: true
    property string checkName: ""
    signal ticked(bool done)
    height: 64
    radius: 16
    color: ThemeSwitcher.theme.surface
    border.width: step.highlighted ? 2 : 0
    border.color: ThemeSwitcher.theme.primary

    Row {
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        opacity: root.step.done ? 0.3 : 1
        Text {
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 24
            text: root.step.emoji
        }
        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            width: root.width - 170
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 16
            font.strikeout: root.step.done
            maximumLineCount: 2
            elide: Text.ElideRight
            text: root.step.name
        }
        StyledText {
            anchors.verticalCenter: parent.verticalCenter
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.pixelSize: 14
            text: root.step.minutesText
        }
    }
    Button {
        objectName: root.checkName
        accessibleName: qsTr("Done today")
        Accessible.role: Accessible.CheckBox
        visible: root.tickable
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        plain: true
        onClicked: root.ticked(!root.step.done)
        Rectangle {
            width: 36
            height: 36
            radius: 18
            color: root.step.done ? ThemeSwitcher.theme.primary : "transparent"
            border.width: root.step.done ? 0 : 2
            border.color: Qt.rgba(ThemeSwitcher.theme.onSurface.r, ThemeSwitcher.theme.onSurface.g,
                                  ThemeSwitcher.theme.onSurface.b, 0.35)
            Icon {
                visible: root.step.done
                anchors.centerIn: parent
                name: "check"
                size: 18
                color: ThemeSwitcher.theme.onPrimary
            }
        }
    }
}
