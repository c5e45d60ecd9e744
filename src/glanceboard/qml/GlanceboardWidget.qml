import QtQuick
import Dayloom.Glanceboard

// The medium widget: the nearest routine of today with its start, length,
// first step and planned finish; yellow with a call to start when it is due;
// "No routines scheduled today" without one; blank shapes as a placeholder.
Rectangle {
    id: root
    required property RountineWidgetView view
    signal tapped()
    readonly property color ink: view.isYellow ? "#000000" : (view.dark ? "#FFFFFF" : "#000000")
    readonly property color grey: view.isYellow ? "#5C5C60" : "#8E8E93"
    readonly property color blue: view.dark ? "#5A93FF" : "#2E76FF"
    implicitWidth: 364
    implicitHeight: 170
    radius: 22
    color: view.isYellow ? "#FFD60A" : (view.dark ? "#1C1C1E" : "#FFFFFF")
    clip: true

    MouseArea {
        objectName: "widgetTapArea"
        anchors.fill: parent
        onClicked: {
            root.view.tap()
            root.tapped()
        }
    }

    Text {
        objectName: "noRoutineText"
        visible: !root.view.placeholder && !root.view.hasRoutine
        anchors.centerIn: parent
        width: parent.width - 40
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.family: "Nunito"
        font.weight: Font.Bold
        font.pixelSize: 20
        color: root.ink
        text: "No routines scheduled today"
    }

    // The placeholder: the layout's shapes without texts.
    Item {
        objectName: "placeholderShapes"
        visible: root.view.placeholder
        anchors.fill: parent
        anchors.margins: 20
        readonly property color shade: root.view.dark ? "#3A3A3C" : "#E5E5EA"
        Column {
            spacing: 10
            Rectangle { width: 90; height: 10; radius: 5; color: parent.parent.shade }
            Rectangle { width: 120; height: 12; radius: 6; color: parent.parent.shade }
            Rectangle { width: 190; height: 18; radius: 9; color: parent.parent.shade }
            Rectangle { width: 150; height: 12; radius: 6; color: parent.parent.shade }
        }
        Rectangle { anchors.right: parent.right; width: 62; height: 20; radius: 10; color: parent.shade }
    }

    Item {
        objectName: "routineContent"
        visible: !root.view.placeholder && root.view.hasRoutine
        anchors.fill: parent
        anchors.margins: 20

        Column {
            id: head
            anchors.left: parent.left
            anchors.right: corner.left
            anchors.rightMargin: 8
            spacing: 2
            Text {
                objectName: "nextRoutineHeader"
                visible: !root.view.isYellow
                font.family: "Nunito"
                font.weight: Font.Bold
                font.pixelSize: 12
                color: root.grey
                text: "NEXT ROUTINE"
            }
            Text {
                objectName: "summaryText"
                visible: !root.view.isYellow
                font.family: "Nunito"
                font.weight: Font.Bold
                font.pixelSize: 14
                color: root.blue
                text: root.view.summary
            }
            Text {
                objectName: "callToAction"
                visible: root.view.isYellow
                width: parent.width
                wrapMode: Text.WordWrap
                font.family: "Nunito"
                font.weight: Font.Bold
                font.pixelSize: 16
                color: root.ink
                text: "It's time, tap to start."
            }
        }
        Item {
            id: corner
            anchors.right: parent.right
            anchors.top: parent.top
            width: Math.max(startTime.implicitWidth, bigEmoji.implicitWidth)
            height: Math.max(startTime.implicitHeight, bigEmoji.implicitHeight)
            Text {
                id: startTime
                objectName: "startTimeText"
                visible: !root.view.isYellow
                anchors.right: parent.right
                font.family: "PT Mono"
                font.pixelSize: 20
                color: root.blue
                text: root.view.routineTime
            }
            Text {
                id: bigEmoji
                objectName: "stepEmoji"
                visible: root.view.isYellow
                anchors.right: parent.right
                font.pixelSize: 30
                text: root.view.emoji
            }
        }
        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            spacing: 4
            Text {
                objectName: "routineNameText"
                width: parent.width
                elide: Text.ElideRight
                font.family: "Nunito"
                font.weight: Font.Bold
                font.pixelSize: 20
                color: root.ink
                text: root.view.routineName
            }
            Item {
                width: parent.width
                height: Math.max(stepLine.implicitHeight, finish.implicitHeight)
                Text {
                    id: stepLine
                    objectName: "routineStepText"
                    anchors.left: parent.left
                    anchors.right: finish.left
                    anchors.rightMargin: 8
                    elide: Text.ElideRight
                    font.family: "Nunito"
                    font.weight: Font.DemiBold
                    font.pixelSize: 14
                    color: root.grey
                    text: root.view.routineStep
                }
                Text {
                    id: finish
                    objectName: "finishTimeText"
                    anchors.right: parent.right
                    font.family: "Nunito"
                    font.weight: Font.DemiBold
                    font.pixelSize: 14
                    color: root.grey
                    text: root.view.finishTime
                }
            }
        }
    }
}
