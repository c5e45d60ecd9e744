import QtQuick
import Dayloom
import Dayloom.Onboarding

// The first-routine guide: a still likeness of the home screen under a dimming
// overlay, the checklist picture, the hint and a pulsing plus.
Rectangle {
    id: root
    property CreateRoutineGuideState state: CreateRoutineGuideState {}
    property real dim: 0
    color: ThemeSwitcher.theme.background

    SequentialAnimation on dim {
        running: true
        PauseAnimation { duration: root.state.dimDelayMs }
        NumberAnimation { to: 1; duration: root.state.dimMs; easing.type: Easing.InQuad }
    }

    // The home screen as it will look; nothing here reacts to taps.
    Column {
        x: 20
        y: 16
        width: root.width - 40
        spacing: 14
        enabled: false
        Item {
            width: parent.width
            height: 52
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                textStyle: ThemeSwitcher.theme.headlineLarge
                font.pixelSize: 34
                text: "Dayloom"
            }
            Icon {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "settings"
                size: 30
                color: ThemeSwitcher.theme.onBackground
            }
        }
        Row {
            width: parent.width
            spacing: 6
            Repeater {
                model: root.state.weekdays
                Rectangle {
                    required property string modelData
                    required property int index
                    readonly property bool today: index + 1 === root.state.weekday
                    objectName: "guideDay" + index
                    width: (parent.width - 36) / 7
                    height: 62
                    radius: 14
                    color: today ? ThemeSwitcher.theme.primary : ThemeSwitcher.theme.surface
                    StyledText {
                        anchors.centerIn: parent
                        textStyle: ThemeSwitcher.theme.labelMedium
                        font.pixelSize: 14
                        color: parent.today ? ThemeSwitcher.theme.onPrimary : ThemeSwitcher.theme.onSurface
                        text: modelData
                    }
                }
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                           ThemeSwitcher.theme.onBackground.b, 0.15)
        }
        ContactBlock {
            width: parent.width
            address: root.state.supportEmail
            color: ThemeSwitcher.theme.onBackground
        }
    }

    Rectangle {
        objectName: "guideOverlay"
        anchors.fill: parent
        color: Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                       ThemeSwitcher.theme.onBackground.b, root.state.dimLevel * root.dim)
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: plus.top
        anchors.bottomMargin: 30
        width: root.width - 48
        spacing: 20
        opacity: root.dim
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            height: Math.min(300, root.height * 0.36)
            width: height
            fillMode: Image.PreserveAspectFit
            sourceSize.height: 600
            source: "qrc:/assets/illustrations/" + ThemeSwitcher.themePath + "checklist_flat.png"
        }
        StyledText {
            objectName: "guideHint"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.titleMedium
            // The overlay is the drawn-on-background colour, so the background
            // colour reads on it in light and dark themes alike.
            color: ThemeSwitcher.theme.background
            text: qsTr("Create your first routine by tapping\nthe plus button below")
        }
    }

    PulseAnimation {
        id: plus
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 50
        width: 75
        height: 75
        Button {
            objectName: "guidePlus"
            accessibleName: qsTr("New routine")
            width: 75
            height: 75
            radius: 37.5
            shadow: true
            color: ThemeSwitcher.theme.primary
            onClicked: root.state.openLibrary()
            Icon { name: "plus"; size: 36; color: "white" }
        }
    }
}
