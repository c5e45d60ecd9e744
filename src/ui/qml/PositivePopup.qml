import QtQuick
import Dayloom

// The confirmation panel with its button in the primary colour; its state says so.
ConfirmSheet {}
