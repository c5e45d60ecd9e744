import QtQuick

// Today's day tile: a CompletedIcon (45 points unless a row must shrink it) with
// a 2-point accent border.
CompletedIcon {
    size: 45
    border.width: 2
    border.color: accentColor
}
