import QtQuick
import Dayloom

// The step row on the highlighted card: emoji in the on-primary colour, the
// name in the on-primary colour at 70 % opacity.
CardStepRow {
    emojiColor: ThemeSwitcher.theme.onPrimary
    nameColor: Qt.rgba(ThemeSwitcher.theme.onPrimary.r, ThemeSwitcher.theme.onPrimary.g,
                       ThemeSwitcher.theme.onPrimary.b, 0.7)
}
