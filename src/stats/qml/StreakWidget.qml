import QtQuick
import Dayloom
import Dayloom.Stats

// The streak button: "🔥" and "{}-Day-Streak"; a tap counts a check-in and opens
// the streak screen (through its state, when given).
Button {
    id: root
    required property int days
    property StreakWidgetState state: null
    plain: true
    onClicked: if (root.state) root.state.open()
    Row {
        spacing: 6
        Text {
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 40
            text: "🔥"
        }
        StyledText {
            objectName: "streakText"
            anchors.verticalCenter: parent.verticalCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 22
            font.underline: true
            text: qsTr("{}-Day-Streak").replace("{}", root.days)
        }
    }
}
