import QtQuick
import Dayloom
import Dayloom.Stats

// One routine's statistics card: the last 28 days as a calendar grid, the
// typical length and times of a run, and a card per step.
Rectangle {
    id: root
    required property SingleRoutineStatsState state
    readonly property color ink: ThemeSwitcher.theme.onSurface
    implicitHeight: content.implicitHeight + 40
    radius: 10
    color: ThemeSwitcher.theme.surface
    border.width: 2
    border.color: Qt.rgba(ink.r, ink.g, ink.b, 0.05)

    component Divider: Rectangle {
        width: parent.width
        height: 1
        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.08)
    }
    component Heading: StyledText {
        width: parent.width
        textStyle: ThemeSwitcher.theme.titleMedium
        font.pixelSize: 17
    }

    Column {
        id: content
        x: 20
        y: 20
        width: root.width - 40
        spacing: 14

        StyledText {
            objectName: "routineName"
            width: parent.width
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 22
            elide: Text.ElideRight
            maximumLineCount: 2
            text: root.state.name
        }
        Heading { text: qsTr("Last 28 days") }
        Grid {
            id: grid
            objectName: "monthGrid"
            columns: 7
            spacing: 10
            readonly property real cell: (width - 6 * spacing) / 7
            width: parent.width
            Repeater {
                model: root.state.cells
                delegate: Rectangle {
                    required property var modelData
                    objectName: modelData.completed ? "doneDay" : "openDay"
                    width: grid.cell
                    height: grid.cell
                    radius: 8
                    color: modelData.completed ? ThemeSwitcher.theme.primary
                                               : Qt.rgba(ThemeSwitcher.theme.primary.r, ThemeSwitcher.theme.primary.g,
                                                         ThemeSwitcher.theme.primary.b, 0.1)
                    StyledText {
                        anchors.centerIn: parent
                        textStyle: ThemeSwitcher.theme.headlineMedium
                        font.pixelSize: 15
                        color: modelData.completed ? ThemeSwitcher.theme.onPrimary
                                                   : Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.2)
                        text: modelData.day
                    }
                }
            }
        }
        Divider {}
        Row {
            objectName: "timeBlock"
            visible: root.state.hasTimes
            width: parent.width
            spacing: 16
            Image {
                anchors.verticalCenter: parent.verticalCenter
                height: 90
                width: 90
                fillMode: Image.PreserveAspectFit
                source: "qrc:/assets/illustrations/" + ThemeSwitcher.themePath + "time_flat.png"
            }
            Column {
                id: times
                width: parent.width - 106
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Repeater {
                    model: [
                        { label: qsTr("Average length"), value: root.state.averageLength, name: "averageLength" },
                        { label: qsTr("Median start time"), value: root.state.medianStart, name: "medianStart" },
                        { label: qsTr("Median end time"), value: root.state.medianEnd, name: "medianEnd" }
                    ]
                    delegate: Item {
                        required property var modelData
                        width: times.width
                        height: Math.max(label.implicitHeight, value.implicitHeight)
                        StyledText {
                            id: label
                            width: parent.width - value.implicitWidth - 8
                            textStyle: ThemeSwitcher.theme.bodyLarge
                            font.pixelSize: 15
                            text: modelData.label
                        }
                        StyledText {
                            id: value
                            objectName: modelData.name
                            anchors.right: parent.right
                            textStyle: ThemeSwitcher.theme.headlineMedium
                            font.pixelSize: 16
                            text: modelData.value
                        }
                    }
                }
            }
        }
        Divider { visible: root.state.hasTimes }
        Heading { text: qsTr("Step Statistics") }
        StyledText {
            objectName: "noStepData"
            visible: !root.state.hasSteps
            textStyle: ThemeSwitcher.theme.bodyLarge
            text: qsTr("No data yet")
        }
        Repeater {
            model: root.state.steps
            delegate: StepStatsCard {
                required property var modelData
                width: content.width
                step: modelData
            }
        }
    }
}
