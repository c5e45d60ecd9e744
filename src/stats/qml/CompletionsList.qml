import QtQuick
import Dayloom
import Dayloom.Stats

// A 50-high row of equal-width completion slices, oldest on the left. The
// 7-day chart writes each day's count on its slice.
Item {
    id: root
    required property int days
    required property var slices
    implicitHeight: 50

    SliceRow {
        id: row
        objectName: "sliceRow"
        anchors.fill: parent
        slices: root.slices
        colors: StatsUtils.completionIntensityColors(ThemeSwitcher.theme)
    }
    Repeater {
        model: root.slices
        delegate: StyledText {
            required property var modelData
            required property int index
            readonly property rect box: row.width > 0 ? row.sliceRect(index) : Qt.rect(0, 0, 0, 0)
            objectName: "sliceCount"
            visible: modelData.showsCount
            x: box.x
            width: box.width
            height: root.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 20
            color: StatsUtils.completionsToTextColor(modelData.completed, modelData.scheduled)
            text: modelData.completed
        }
    }
}
