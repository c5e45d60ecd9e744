import QtQuick
import Dayloom
import Dayloom.Authoring

// The step library by template: a row of template chips and the chosen
// template's steps.
StepPickerFrame {
    id: root
    objectName: "pickStepScreen"
    required property int nextStep
    property string routineName: ""
    readonly property PickStepScreenState state: PickStepScreenState {
        nextStep: root.nextStep
        routineName: root.routineName
    }
    picker: state
    implicitHeight: 760

    SingleSelect {
        id: chips
        objectName: "templateChips"
        width: parent.width
        height: 48
        horizontal: true
        optionHeight: 44
        optionWidth: 210
        labels: root.state.chipLabels
        values: root.state.chipNames
        value: root.state.selectedTemplate
        onSelected: v => root.state.selectTemplate(v)
        activeBuilder: Chip { active: true }
        inactiveBuilder: Chip { active: false }
    }

    ListView {
        objectName: "pickStepList"
        anchors.top: chips.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        spacing: 10
        model: root.state.cards
        footer: Item { width: 1; height: 100 }
        delegate: StepCard {
            required property int index
            objectName: "pickCard" + index
            width: ListView.view.width
        }
    }

    component Chip: Item {
        id: chip
        property string label
        property var value
        property bool active: false
        Rectangle {
            anchors.fill: parent
            anchors.rightMargin: 8
            radius: 22
            color: chip.active ? ThemeSwitcher.theme.primary
                               : Qt.rgba(ThemeSwitcher.theme.onSurface.r, ThemeSwitcher.theme.onSurface.g,
                                         ThemeSwitcher.theme.onSurface.b, 0.07)
            StyledText {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
                textStyle: ThemeSwitcher.theme.titleMedium
                font.pixelSize: 14
                color: chip.active ? ThemeSwitcher.theme.onPrimary : ThemeSwitcher.theme.onSurface
                text: chip.label
            }
        }
    }
}
