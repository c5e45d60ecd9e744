import QtQuick
import Dayloom

// A ready-made trigger: its text (20 points, up to two lines) in a full-width
// rounded card with a soft shadow; a tap reports the text.
Button {
    id: root
    required property string text
    signal picked(string text)
    objectName: "triggerCard"
    implicitHeight: label.implicitHeight + 36
    radius: 16
    shadow: true
    color: ThemeSwitcher.theme.surface
    centred: false
    onClicked: root.picked(root.text)
    StyledText {
        id: label
        x: 20
        y: 18
        width: root.width - 40
        textStyle: ThemeSwitcher.theme.bodyLarge
        font.pixelSize: 20
        font.weight: Font.DemiBold
        color: ThemeSwitcher.theme.onSurface
        maximumLineCount: 2
        elide: Text.ElideRight
        text: root.text
    }
}
