import QtQuick
import Dayloom
import Dayloom.App

// The Routines tab: header, the "Scheduled" / "Flexible" switch and either the
// weekday pages or the flexible list.
Item {
    id: root
    required property HomeScreenState state

    Column {
        id: top
        x: 20
        y: 16
        width: parent.width - 40
        spacing: 12

        Item {
            width: parent.width
            height: 52
            Loader {
                objectName: "streakHeader"
                active: root.state.showStreak
                anchors.verticalCenter: parent.verticalCenter
                Component.onCompleted: {
                    if (root.state.streakElement.toString() !== "")
                        setSource(root.state.streakElement, { days: root.state.streak })
                    else
                        sourceComponent = flameStreak
                }
                onLoaded: if (item.days !== undefined) item.days = Qt.binding(() => root.state.streak)
            }
            Component {
                id: flameStreak
                Row {
                    spacing: 6
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "flame"
                        size: 30
                        color: "#FF8A00"
                    }
                    StyledText {
                        objectName: "streakCount"
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: ThemeSwitcher.theme.headlineLarge
                        font.pixelSize: 32
                        text: root.state.streak
                    }
                }
            }
            StyledText {
                objectName: "productName"
                visible: !root.state.showStreak
                anchors.verticalCenter: parent.verticalCenter
                textStyle: ThemeSwitcher.theme.headlineLarge
                font.pixelSize: 34
                text: "Dayloom"
            }
            Button {
                objectName: "settingsButton"
                accessibleName: qsTr("Settings")
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 48
                radius: 16
                color: ThemeSwitcher.theme.surface
                onClicked: root.state.openSettings()
                Icon {
                    name: "settings"
                    size: 24
                    color: ThemeSwitcher.theme.onSurface
                }
            }
        }

        Row {
            id: modeRow
            objectName: "modeSwitch"
            width: parent.width
            spacing: 10
            Repeater {
                model: [{ mode: "Scheduled", icon: "calendar", label: qsTr("Scheduled") },
                        { mode: "Flexible", icon: "flexible", label: qsTr("Flexible") }]
                delegate: Button {
                    id: modeButton
                    required property var modelData
                    readonly property bool chosen: root.state.mode === modeButton.modelData.mode
                    objectName: "mode" + modeButton.modelData.mode
                    width: (modeRow.width - 10) / 2
                    height: 46
                    radius: 16
                    noScale: true
                    color: chosen ? ThemeSwitcher.theme.surface : "transparent"
                    shadow: chosen
                    onClicked: root.state.mode = modeButton.modelData.mode
                    Row {
                        spacing: 8
                        opacity: modeButton.chosen ? 1 : 0.4
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: modeButton.modelData.icon
                            size: 20
                            color: ThemeSwitcher.theme.onSurface
                        }
                        StyledText {
                            anchors.verticalCenter: parent.verticalCenter
                            textStyle: ThemeSwitcher.theme.bodyLarge
                            font.pixelSize: 16
                            font.weight: modeButton.chosen ? Font.Black : Font.Bold
                            color: ThemeSwitcher.theme.onSurface
                            text: modeButton.modelData.label
                        }
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: ThemeSwitcher.theme.onSurface
            opacity: 0.1
        }
    }

    Item {
        id: content
        anchors.top: top.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // Made only while it shows (the illustration is decoded then).
        Loader {
            active: root.state.showEmptyState
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            sourceComponent: Column {
                objectName: "noRoutines"
                spacing: 20
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 220
                    height: 220
                    fillMode: Image.PreserveAspectFit
                    source: "qrc:/assets/illustrations/" + ThemeSwitcher.themePath + "checklist_flat.png"
                    sourceSize.width: 440
                }
                StyledText {
                    objectName: "noRoutinesText"
                    width: content.width - 60
                    horizontalAlignment: Text.AlignHCenter
                    textStyle: ThemeSwitcher.theme.bodyLarge
                    text: qsTr("Create your first routine by tapping\nthe plus button below")
                }
            }
        }

        ScheduledView {
            visible: root.state.hasRoutines && root.state.mode === "Scheduled"
            anchors.fill: parent
            home: root.state
        }

        // Made only while it shows (a list makes its rows in view even when hidden).
        Loader {
            objectName: "flexibleList"
            visible: root.state.hasRoutines && root.state.mode === "Flexible"
            active: visible
            anchors.fill: parent
            sourceComponent: HomeRows {
                rows: root.state.flexible
                home: root.state
            }
        }
    }
}
