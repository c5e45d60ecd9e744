import QtQuick
import Dayloom
import Dayloom.Onboarding

// A question with several answers: "CONTINUE" hands the chosen keys on in the
// order they were chosen; it needs one unless the page allows none.
QuizQuestion {
    id: root
    property var initial: []
    readonly property var chosen: multi.selection
    signal answered(var keys)
    canContinue: chosen.length > 0 || (page !== null && page.allowEmpty)
    onContinueTapped: root.answered(root.chosen)

    CustomMultiSelect {
        id: multi
        width: parent.width
        layout: "list"
        gap: 10
        labels: root.page ? root.page.labels : []
        values: root.page ? root.page.keys : []
        initial: root.initial
        activeBuilder: QuizOptionCard { chosen: true; round: false }
        inactiveBuilder: QuizOptionCard { chosen: false; round: false }
    }
}
