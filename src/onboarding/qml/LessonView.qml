import QtQuick
import Dayloom
import Dayloom.Onboarding

// The procrastination lesson: pages side by side (moved only by the lesson), a
// bar with back, progress and close floating near the top.
Rectangle {
    id: root
    property LessonViewState state: LessonViewState {}
    readonly property bool onTitle: root.state.pageIndex === 0
    readonly property color barColor: onTitle ? Qt.rgba(0, 0, 0, 0.6) : ThemeSwitcher.theme.onBackground
    color: "white"
    clip: true

    Item {
        id: strip
        width: root.width
        height: root.height
        x: -root.state.pageIndex * root.width
        Behavior on x { NumberAnimation { duration: 400; easing.type: Easing.OutCubic } }
        Repeater {
            model: root.state.pages
            Loader {
                required property var modelData
                required property int index
                objectName: "lessonPage" + index
                x: index * root.width
                width: root.width
                height: root.height
                // A page is built when it becomes current, so its sentences start hidden.
                active: index === root.state.pageIndex
                sourceComponent: modelData.kind === "title" ? titlePage : textPage
                onLoaded: {
                    if (modelData.kind !== "title") {
                        item.pageIndex = index
                        item.sentences = modelData.sentences
                        item.heights = modelData.heights
                        item.extraAt = modelData.extraAt
                    }
                }
            }
        }
    }

    Component {
        id: titlePage
        LessonCard {
            color: ThemeSwitcher.theme.secondary
            onTapped: root.state.next()
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width * 0.8
                height: width * 0.75
                fillMode: Image.PreserveAspectFit
                sourceSize.width: 600
                source: "qrc:/assets/elements/fast_work_flat.svg"
            }
        }
    }
    Component {
        id: textPage
        InteractiveText {
            property int pageIndex: -1
            extra: formula
            onRevealed: current => root.state.revealed(pageIndex, current)
            onFinished: root.state.pageFinished(pageIndex)
        }
    }
    Component {
        id: formula
        Column {
            spacing: 8
            anchors.centerIn: parent
            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                textStyle: ThemeSwitcher.theme.headlineMedium
                font.pixelSize: 26
                text: qsTr("Likelihood of success x Value")
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 300
                height: 6
                radius: 3
                color: ThemeSwitcher.theme.onBackground
            }
            StyledText {
                anchors.horizontalCenter: parent.horizontalCenter
                textStyle: ThemeSwitcher.theme.headlineMedium
                font.pixelSize: 26
                text: qsTr("Impulsiveness x Delay")
            }
        }
    }

    Row {
        x: 16
        y: 30
        width: root.width - 32
        height: 38
        spacing: 12
        z: 2
        Button {
            objectName: "lessonBack"
            accessibleName: qsTr("Back")
            plain: true
            noScale: true
            width: 38
            height: 38
            onClicked: root.state.back()
            Icon { size: 38; name: "back"; color: root.barColor }
        }
        Rectangle {
            objectName: "lessonProgress"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 100
            height: 10
            radius: 5
            color: Qt.rgba(root.barColor.r, root.barColor.g, root.barColor.b, 0.15)
            Rectangle {
                width: parent.width * root.state.progress
                height: parent.height
                radius: 5
                color: ThemeSwitcher.theme.primary
                Behavior on width { NumberAnimation { duration: 300 } }
            }
        }
        Button {
            objectName: "lessonClose"
            accessibleName: qsTr("Close")
            plain: true
            noScale: true
            width: 38
            height: 38
            onClicked: root.state.close()
            Icon { size: 38; name: "close"; color: root.barColor }
        }
    }
}
