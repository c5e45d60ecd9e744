import QtQuick
import Dayloom

// The step line of the highlighted (primary-coloured) routine card.
StepRow {
    emojiColor: ThemeSwitcher.theme.onPrimary
    nameColor: Qt.rgba(ThemeSwitcher.theme.onPrimary.r, ThemeSwitcher.theme.onPrimary.g,
                       ThemeSwitcher.theme.onPrimary.b, 0.7)
}
