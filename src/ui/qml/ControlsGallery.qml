import QtQuick
import Dayloom

// Every shared control on one page, for looking at the theme as a whole.
Rectangle {
    id: root
    color: ThemeSwitcher.theme.background

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        Column {
            id: column
            x: 20
            y: 24
            width: root.width - 40
            spacing: 18

            Row {
                width: parent.width
                StyledText { width: parent.width - 38; textStyle: ThemeSwitcher.theme.headlineLarge; text: "Controls 🎨" }
                ClosePageButton { objectName: "galleryClose"; action: function () {} }
            }
            StyledText { textStyle: ThemeSwitcher.theme.titleMedium; text: "Title medium · Nunito" }
            StyledText { textStyle: ThemeSwitcher.theme.bodyLarge; text: "Body large ☀️ morning routine" }
            StyledText { textStyle: ThemeSwitcher.theme.labelMedium; text: "LABEL MEDIUM 07:30" }

            Button {
                objectName: "galleryPrimary"
                width: parent.width
                height: 60
                radius: 30
                shadow: true
                color: ThemeSwitcher.theme.primary
                StyledText { textStyle: ThemeSwitcher.theme.labelLarge; text: "START ROUTINE" }
            }
            Row {
                spacing: 12
                Button {
                    width: 110; height: 50
                    color: ThemeSwitcher.theme.secondary
                    StyledText { textStyle: ThemeSwitcher.theme.labelLarge; color: ThemeSwitcher.theme.onSecondary; text: "Later" }
                }
                Button {
                    width: 110; height: 50
                    color: ThemeSwitcher.theme.tertiary
                    StyledText { textStyle: ThemeSwitcher.theme.labelLarge; text: "Skip" }
                }
                Button {
                    width: 110; height: 50
                    color: ThemeSwitcher.theme.surface
                    borderColor: ThemeSwitcher.theme.primary
                    borderWidth: 2
                    StyledText { textStyle: ThemeSwitcher.theme.bodyLarge; text: "Border" }
                }
            }
            StandardStepper {
                width: parent.width
                steps: 6
                current: 2
            }
            SingleSelect {
                width: parent.width
                row: true
                optionHeight: 44
                labels: ["Easy", "Medium", "Hard"]
                values: ["Easy", "Medium", "Hard"]
                value: "Medium"
                activeBuilder: Rectangle {
                    property string label
                    radius: 14; color: ThemeSwitcher.theme.primary
                    anchors.margins: 4
                    StyledText { anchors.centerIn: parent; textStyle: ThemeSwitcher.theme.labelLarge; font.pixelSize: 15; text: parent.label }
                }
                inactiveBuilder: Rectangle {
                    property string label
                    radius: 14; color: ThemeSwitcher.theme.surface
                    StyledText { anchors.centerIn: parent; textStyle: ThemeSwitcher.theme.bodyLarge; font.pixelSize: 15; text: parent.label }
                }
            }
            CustomMultiSelect {
                width: parent.width
                labels: ["🏃 Sport", "📚 Reading", "🧘 Meditation", "💧 Water", "🛏️ Sleep"]
                values: ["sport", "reading", "meditation", "water", "sleep"]
                initial: ["reading", "water"]
            }
            Row {
                spacing: 16
                Toggle {
                    active: true
                    width: 120
                    activeView: Rectangle { radius: 20; color: ThemeSwitcher.theme.primary
                        StyledText { anchors.centerIn: parent; textStyle: ThemeSwitcher.theme.labelLarge; font.pixelSize: 15; text: "On" } }
                    inactiveView: Rectangle { radius: 20; color: ThemeSwitcher.theme.surface
                        StyledText { anchors.centerIn: parent; textStyle: ThemeSwitcher.theme.bodyLarge; font.pixelSize: 15; text: "Off" } }
                }
                PulseAnimation {
                    Button {
                        width: 60; height: 40; radius: 20
                        color: ThemeSwitcher.theme.primary
                        Icon { name: "plus"; size: 24; color: "white" }
                    }
                }
                StandardProgressButton {
                    width: 140
                    height: 40
                    running: true
                }
            }
            ThemePicker {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 40
            }
        }
    }
}
