import QtQuick
import Dayloom
import Dayloom.App

// One row of a page by its kind: a routine (normal or highlighted), a group
// heading, a folded routine's 10-point gap, the all-done card or the empty card.
Loader {
    id: entry
    required property string kind
    required property string key
    required property var row
    required property HomeScreenState home
    objectName: "row:" + key
    sourceComponent: kind === "header" ? header
                   : kind === "gap" ? gap
                   : kind === "allDone" ? allDone
                   : kind === "nothing" ? nothing
                   : column
    Component {
        id: column
        RoutineColumn { row: entry.row; home: entry.home }
    }
    Component {
        id: header
        GroupHeader { row: entry.row; home: entry.home }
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
