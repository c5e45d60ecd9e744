import QtQuick
import Dayloom
import Dayloom.Stats

// A rounded card with a completion chart over all routines and its legend.
Rectangle {
    id: root
    required property string title
    required property int days
    required property var slices
    implicitHeight: content.implicitHeight + 40
    radius: 10
    color: ThemeSwitcher.theme.surface
    border.width: 2
    border.color: Qt.rgba(ThemeSwitcher.theme.onSurface.r, ThemeSwitcher.theme.onSurface.g,
                          ThemeSwitcher.theme.onSurface.b, 0.05)

    Column {
        id: content
        x: 20
        y: 20
        width: root.width - 40
        spacing: 16
        StyledText {
            objectName: "cardTitle"
            width: parent.width
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 19
            text: root.title
        }
        CompletionsList {
            objectName: "completions" + root.days
            width: parent.width
            days: root.days
            slices: root.slices
        }
        Legend {
            width: parent.width
            colors: StatsUtils.completionIntensityColors(ThemeSwitcher.theme)
            leftText: qsTr("Less")
            rightText: qsTr("More")
            barHeight: 13
        }
    }
}
