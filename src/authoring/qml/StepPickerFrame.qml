import QtQuick
import Dayloom
import Dayloom.Authoring

// What both step pickers show around their list: "Create new step" with a close
// button, an optional line, "CUSTOM STEP", "or", the list, and the floating
// "PICK STEP", grey until a step is selected.
Rectangle {
    id: root
    required property var picker
    property string subtitle: ""
    default property alias content: body.data
    readonly property real headerHeight: header.height + 16
    color: ThemeSwitcher.theme.background
    radius: 20

    Column {
        id: header
        x: 24
        y: 20
        width: parent.width - 48
        spacing: 12
        Item {
            width: parent.width
            height: 40
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                textStyle: ThemeSwitcher.theme.headlineLarge
                font.pixelSize: 26
                text: qsTr("Create new step")
            }
            ClosePageButton {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        StyledText {
            visible: root.subtitle !== ""
            width: parent.width
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.pixelSize: 15
            opacity: 0.75
            text: root.subtitle
        }
        Button {
            objectName: "customStepButton"
            width: parent.width
            height: 56
            radius: 28
            color: ThemeSwitcher.theme.secondary
            onClicked: root.picker.customStep()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                color: ThemeSwitcher.theme.onSecondary
                text: qsTr("CUSTOM STEP")
            }
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.pixelSize: 14
            opacity: 0.6
            text: qsTr("or")
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        clip: true
    }

    Button {
        objectName: "pickStepButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 48
        height: 60
        radius: 30
        shadow: root.picker.hasSelection
        color: root.picker.hasSelection ? ThemeSwitcher.theme.primary
                                        : Qt.rgba(0.5, 0.5, 0.5, 0.45)
        onClicked: root.picker.pick()
        StyledText {
            textStyle: ThemeSwitcher.theme.labelLarge
            color: ThemeSwitcher.theme.onPrimary
            text: qsTr("PICK STEP")
        }
    }
}
