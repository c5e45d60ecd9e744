import QtQuick
import Dayloom
import Dayloom.Outreach

// The desktop's store-rating dialog: a sheet with five stars that lead to the
// store page, and "Not now".
Rectangle {
    id: root
    readonly property RatingPromptState state: RatingPromptState {}
    implicitHeight: column.height + 64
    color: ThemeSwitcher.theme.surface
    radius: 20

    Column {
        id: column
        x: 24
        y: 32
        width: parent.width - 48
        spacing: 14

        StyledText {
            objectName: "ratingTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.headlineMedium
            text: qsTr("Enjoying Dayloom?")
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.pixelSize: 16
            text: qsTr("Tap a star to rate it on the store.")
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Repeater {
                model: 5
                Button {
                    required property int index
                    objectName: "star" + (index + 1)
                    accessibleName: qsTr("%1 stars").arg(index + 1)
                    plain: true
                    width: 48
                    height: 48
                    onClicked: root.state.rate(index + 1)
                    Icon {
                        name: "star"
                        size: 44
                        color: "#FFC83D"
                    }
                }
            }
        }
        Button {
            objectName: "notNowButton"
            anchors.horizontalCenter: parent.horizontalCenter
            plain: true
            onClicked: root.state.notNow()
            StyledText {
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 16
                text: qsTr("Not now")
            }
        }
    }
}
