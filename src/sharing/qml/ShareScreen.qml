import QtQuick
import Dayloom
import Dayloom.Sharing

// "Share": the achievement card centred under the title, "SHARE" floating below.
Item {
    id: root
    objectName: "shareScreen"
    required property var routine
    required property int streak
    readonly property ShareScreenState state: ShareScreenState {
        routine: root.routine
        streak: root.streak
    }

    Rectangle {
        anchors.fill: parent
        color: ThemeSwitcher.theme.background
    }
    Item {
        id: header
        width: parent.width
        height: 84
        StyledText {
            objectName: "shareTitle"
            anchors.centerIn: parent
            textStyle: ThemeSwitcher.theme.headlineMedium
            text: qsTr("Share")
        }
        ClosePageButton {
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    // The card at its own size, scaled down to fit narrow windows.
    Item {
        anchors.top: header.bottom
        anchors.bottom: shareBar.top
        width: parent.width
        SharedAccomplishment {
            id: card
            objectName: "accomplishmentCard"
            anchors.centerIn: parent
            scale: Math.min(1, (parent.width - 32) / width, (parent.height - 16) / height)
            text: root.state.name
            streak: root.state.streak
        }
    }
    Item {
        id: shareBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 110
        Button {
            objectName: "shareButton"
            anchors.centerIn: parent
            width: parent.width - 48
            height: 58
            radius: 29
            shadow: true
            color: ThemeSwitcher.theme.primary
            opacity: root.state.busy ? 0.6 : 1
            onClicked: root.state.share(card)
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                text: qsTr("SHARE")
            }
        }
    }
}
