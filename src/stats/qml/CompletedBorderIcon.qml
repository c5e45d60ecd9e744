import QtQuick

// Today's day tile: a CompletedIcon of 45 points with a 2-point accent border.
CompletedIcon {
    size: 45
    border.width: 2
    border.color: accentColor
}
