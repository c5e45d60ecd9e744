import QtQuick
import Dayloom
import Dayloom.App

// "Select weekday": the seven short day names in one row, the shown one marked.
Item {
    id: root
    required property HomeScreenState home
    implicitHeight: 190

    Rectangle {
        anchors.fill: parent
        color: ThemeSwitcher.theme.surface
        radius: 20
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 20
            color: parent.color
        }
    }
    Column {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 24
        StyledText {
            objectName: "sheetHeading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            text: qsTr("Select weekday")
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6
            Repeater {
                model: root.home.weekdays
                delegate: Button {
                    id: day
                    required property string modelData
                    readonly property bool chosen: modelData === root.home.selectedDay
                    objectName: "day:" + modelData
                    width: Math.min(46, (root.width - 40 - 36) / 7)
                    height: width
                    radius: width / 2
                    color: chosen ? ThemeSwitcher.theme.primary : ThemeSwitcher.theme.background
                    onClicked: root.home.chooseDay(modelData)
                    StyledText {
                        textStyle: ThemeSwitcher.theme.bodyLarge
                        font.pixelSize: 13
                        font.weight: Font.Black
                        color: day.chosen ? ThemeSwitcher.theme.onPrimary : ThemeSwitcher.theme.onSurface
                        text: qsTr(day.modelData)
                    }
                }
            }
        }
    }
}
