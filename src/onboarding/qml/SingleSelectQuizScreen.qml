import QtQuick
import Dayloom
import Dayloom.Onboarding

// A question with one answer: "CONTINUE" is disabled until an option is chosen,
// then hands its key on.
QuizQuestion {
    id: root
    property var initial: ""
    signal answered(string key)
    canContinue: single.value !== undefined && single.value !== ""
    onContinueTapped: root.answered(single.value)

    SingleSelect {
        id: single
        width: parent.width
        optionHeight: 68
        labels: root.page ? root.page.labels : []
        values: root.page ? root.page.keys : []
        value: root.initial
        activeBuilder: Item {
            property string label
            QuizOptionCard { width: parent.width; height: 58; label: parent.label; chosen: true }
        }
        inactiveBuilder: Item {
            property string label
            QuizOptionCard { width: parent.width; height: 58; label: parent.label; chosen: false }
        }
    }
}
