import QtQuick
import Dayloom
import Dayloom.Stats

// The small statistics elements side by side, for looking at them in every theme.
Rectangle {
    id: root
    required property WeeklyStreakWidgetState weekly
    color: ThemeSwitcher.theme.background

    Column {
        x: 20
        y: 40
        width: root.width - 40
        spacing: 28
        StreakWidget { days: 12 }
        WeeklyStreakWidget {
            anchors.horizontalCenter: parent.horizontalCenter
            state: root.weekly
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Repeater {
                model: ["Mon", "Tue", "Wed", "Thu", "Fri"]
                delegate: DayWidget {
                    required property string modelData
                    label: modelData
                    selected: modelData === "Wed"
                    interactive: true
                }
            }
        }
        CompletedIcons {
            width: parent.width
            values: [true, true, false, true, false, true, true]
        }
        Legend {
            width: parent.width
            colors: StatsUtils.completionIntensityColors(ThemeSwitcher.theme)
            leftText: qsTr("Less")
            rightText: qsTr("More")
        }
    }
}
