import QtQuick
import Dayloom
import Dayloom.App

// The rows of one page: the highlighted routine, the all-done and empty cards,
// the group headers and the routines (folded ones as 10-point gaps).
Column {
    id: root
    required property HomeRowModel rows
    required property HomeScreenState home
    spacing: 0

    Repeater {
        model: root.rows
        delegate: Loader {
            id: entry
            required property string kind
            required property string key
            required property var row
            objectName: "row:" + key
            width: root.width
            sourceComponent: kind === "header" ? header
                           : kind === "gap" ? gap
                           : kind === "allDone" ? allDone
                           : kind === "nothing" ? nothing
                           : column
            Component {
                id: column
                RoutineColumn { row: entry.row; home: root.home }
            }
            Component {
                id: header
                GroupHeader { row: entry.row; home: root.home }
            }
            Component {
                id: gap
                Item { height: 10 }
            }
            Component {
                id: allDone
                AllDoneCard { text: entry.row.text }
            }
            Component {
                id: nothing
                NothingThereWidget { text: entry.row.text }
            }
        }
    }
}
