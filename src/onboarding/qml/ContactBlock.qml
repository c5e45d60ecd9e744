import QtQuick
import Dayloom
import Dayloom.Onboarding

// "Tap to email me at" the support address, and the plea under it.
Column {
    id: root
    property string address
    property color color: ThemeSwitcher.theme.onSurface
    spacing: 6
    StyledText {
        objectName: "contactLine"
        width: root.width
        textStyle: ThemeSwitcher.theme.bodyLarge
        font.pixelSize: 16
        color: root.color
        text: qsTr("Tap to email me at ") + root.address
    }
    StyledText {
        width: root.width
        textStyle: ThemeSwitcher.theme.bodyLarge
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.6)
        text: qsTr("Seriously even if you only want to say 1 sentence about what you like or don't like, it goes a LONG way for me.")
    }
}
