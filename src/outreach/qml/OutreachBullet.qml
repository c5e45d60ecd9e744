import QtQuick
import Dayloom

// One bullet line of the outreach pages: "• " followed by the line.
StyledText {
    property string line
    textStyle: ThemeSwitcher.theme.bodyLarge
    font.pixelSize: 16
    text: "• " + line
}
