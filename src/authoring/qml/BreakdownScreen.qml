import QtQuick
import Dayloom
import Dayloom.Authoring

// The AI breakdown sheet of one step: the form while there are no subtasks,
// the subtask list otherwise; failures show the error banner.
Rectangle {
    id: root
    required property string stepName
    readonly property BreakdownScreenState state: BreakdownScreenState { stepName: root.stepName }
    implicitHeight: Math.max(420, (root.state.listView ? list.implicitHeight : form.implicitHeight) + 48)
    color: ThemeSwitcher.theme.surface
    radius: 20

    BreakdownForm {
        id: form
        objectName: "breakdownForm"
        visible: !root.state.listView
        anchors.fill: parent
        anchors.margins: 24
        state: root.state
    }
    BreakdownList {
        id: list
        objectName: "breakdownList"
        visible: root.state.listView
        anchors.fill: parent
        anchors.margins: 24
        state: root.state
    }
    ErrorBannerView { banner: root.state.banner }
}
