import QtQuick
import Dayloom
import Dayloom.Onboarding

// The lesson's title card: "Lesson:\nHow to finally stop procrastinating" above
// its content, on the given colour.
Rectangle {
    id: root
    default property alias content: holder.data
    signal tapped()

    MouseArea {
        objectName: "titleTap"
        anchors.fill: parent
        onClicked: root.tapped()
    }

    Column {
        anchors.centerIn: parent
        width: root.width - 48
        spacing: 24
        Item {
            id: holder
            width: parent.width
            height: childrenRect.height
        }
        StyledText {
            objectName: "lessonTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.headlineLarge
            font.pixelSize: 34
            color: "black"
            text: qsTr("Lesson:\nHow to finally stop procrastinating")
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.labelMedium
            color: Qt.rgba(0, 0, 0, 0.5)
            text: qsTr("TAP ANYWHERE TO CONTINUE")
        }
    }
}
