import QtQuick
import Dayloom
import Dayloom.App

// A group's heading: the time-of-day label, or "Completed today" / "In vacation
// mode" with a show/hide toggle.
Item {
    id: root
    required property var row
    required property HomeScreenState home
    readonly property bool toggles: row.toggle !== ""
    height: 48

    StyledText {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        textStyle: ThemeSwitcher.theme.titleMedium
        font.pixelSize: 17
        text: root.row.text
    }
    // Made only for a heading that toggles.
    Loader {
        active: root.toggles
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
        width: 40
        height: 36
        sourceComponent: Button {
            objectName: "toggle:" + root.row.toggle
            accessibleName: root.row.shown ? qsTr("Hide") : qsTr("Show")
            plain: true
            onClicked: root.row.toggle === "completed" ? root.home.toggleCompleted() : root.home.toggleVacation()
            Icon {
                anchors.centerIn: parent
                name: root.row.shown ? "eye-off" : "eye"
                size: 22
                color: ThemeSwitcher.theme.onSurface
                opacity: 0.6
            }
        }
    }
    // The whole heading toggles, not just the icon.
    MouseArea {
        objectName: "header:" + root.row.toggle
        enabled: root.toggles
        anchors.fill: parent
        anchors.rightMargin: 44
        onClicked: root.row.toggle === "completed" ? root.home.toggleCompleted() : root.home.toggleVacation()
    }
}
