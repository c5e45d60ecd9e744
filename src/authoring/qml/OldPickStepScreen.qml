import QtQuick
import Dayloom
import Dayloom.Authoring

// The older step picker: one list of library and custom steps under sticky
// group headers.
StepPickerFrame {
    id: root
    objectName: "oldPickStepScreen"
    required property int nextStep
    readonly property OldPickStepScreenState state: OldPickStepScreenState { nextStep: root.nextStep }
    picker: state
    subtitle: qsTr("Pick from library of steps or\ncreate a custom step")
    implicitHeight: 760

    ListView {
        objectName: "oldPickStepList"
        anchors.fill: parent
        clip: true
        spacing: 10
        model: root.state.cards
        footer: Item { width: 1; height: 100 }
        section.property: "group"
        section.criteria: ViewSection.FullString
        section.labelPositioning: ViewSection.InlineLabels | ViewSection.CurrentLabelAtStart
        section.delegate: Rectangle {
            required property string section
            width: ListView.view.width
            height: 40
            color: ThemeSwitcher.theme.background
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                textStyle: ThemeSwitcher.theme.headlineMedium
                font.pixelSize: 18
                color: ThemeSwitcher.theme.primary
                text: parent.section
            }
        }
        delegate: StepCard {
            required property int index
            objectName: "oldPickCard" + index
            width: ListView.view.width
        }
    }
}
