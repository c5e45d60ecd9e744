import QtQuick
import Dayloom
import Dayloom.Authoring

// One step: emoji, name (struck through while done), "N min" with an optional
// hint icon and an optional check button. With hold-to-complete, a long press
// fills the card from the left (from the right for a done step) and toggles it.
// From the keyboard the card is a Tab stop that Enter taps.
Item {
    id: root
    required property StepCardState card
    implicitHeight: Math.max(64, nameText.implicitHeight + 32)
    opacity: card.done ? 0.3 : 1
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: card.name
    Accessible.onPressAction: root.card.tap()
    Keys.onReturnPressed: root.card.tap()
    Keys.onEnterPressed: root.card.tap()
    FocusRing { cornerRadius: 16 }

    Rectangle {
        id: box
        anchors.fill: parent
        radius: 16
        color: root.card.background !== undefined && root.card.background !== null
               ? root.card.background : ThemeSwitcher.theme.surface
        border.width: root.card.highlight ? 2 : 0
        border.color: ThemeSwitcher.theme.primary
        clip: true

        Rectangle {
            objectName: "holdProgress"
            visible: root.card.progress > 0
            width: parent.width * root.card.progress
            height: parent.height
            x: root.card.done ? parent.width - width : 0
            radius: 16
            color: Qt.rgba(ThemeSwitcher.theme.primary.r, ThemeSwitcher.theme.primary.g,
                           ThemeSwitcher.theme.primary.b, 0.15)
        }
    }

    MouseArea {
        objectName: "stepCardArea"
        anchors.fill: parent
        pressAndHoldInterval: -1 // the platform's usual delay
        onClicked: root.card.tap()
        onPressAndHold: root.card.holdStarted()
        onReleased: root.card.holdEnded()
        onCanceled: root.card.holdEnded()
        onPositionChanged: if (root.card.progress > 0) root.card.holdEnded()
    }

    Row {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Text {
            objectName: "stepCardEmoji"
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 24
            text: root.card.emoji
        }
        StyledText {
            id: nameText
            objectName: "stepCardName"
            anchors.verticalCenter: parent.verticalCenter
            width: root.width - 16 - 36 - minutesRow.width - (checkButton.visible ? 44 : 0) - 24
            textStyle: ThemeSwitcher.theme.headlineMedium
            font.pixelSize: 16
            font.strikeout: root.card.done
            maximumLineCount: 2
            elide: Text.ElideRight
            text: root.card.name
        }
    }
    Row {
        id: minutesRow
        anchors.right: checkButton.visible ? checkButton.left : parent.right
        anchors.rightMargin: checkButton.visible ? 8 : 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.card.hint ? 10 : 0
        StyledText {
            objectName: "stepCardMinutes"
            anchors.verticalCenter: parent.verticalCenter
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.pixelSize: 14
            text: root.card.minutesText
        }
        Icon {
            visible: root.card.hint
            anchors.verticalCenter: parent.verticalCenter
            name: "pen"
            size: root.card.hint ? 16 : 0
            color: Qt.rgba(ThemeSwitcher.theme.onSurface.r, ThemeSwitcher.theme.onSurface.g,
                           ThemeSwitcher.theme.onSurface.b, 0.35)
        }
    }
    Button {
        id: checkButton
        objectName: "stepCardCheck"
        accessibleName: qsTr("Done today")
        Accessible.role: Accessible.CheckBox
        visible: root.card.hasCheck
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        plain: true
        width: 32
        height: 32
        onClicked: root.card.check()
        Rectangle {
            width: 32
            height: 32
            radius: 16
            color: root.card.done ? ThemeSwitcher.theme.primary : "transparent"
            border.width: root.card.done ? 0 : 2
            border.color: Qt.rgba(ThemeSwitcher.theme.onSurface.r, ThemeSwitcher.theme.onSurface.g,
                                  ThemeSwitcher.theme.onSurface.b, 0.4)
            Icon {
                visible: root.card.done
                anchors.centerIn: parent
                name: "check"
                size: 18
                color: ThemeSwitcher.theme.onPrimary
            }
        }
    }
}
