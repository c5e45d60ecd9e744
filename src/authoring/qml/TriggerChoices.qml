import QtQuick
import Dayloom
import Dayloom.Authoring

// The trigger field (at most 50 characters) and the ready-made choices below it;
// a picked card goes into the field.
Column {
    id: root
    required property TriggerFieldState state
    property color cardColor: ThemeSwitcher.theme.surface
    spacing: 14

    ThemedTextField {
        objectName: "triggerField"
        width: root.width
        placeholderText: qsTr("Wake up in the morning")
        maximumLength: root.state.maxLength
        text: root.state.fieldText
        onTextEdited: root.state.fieldText = text
    }
    StyledText {
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        textStyle: ThemeSwitcher.theme.bodyLarge
        opacity: 0.6
        text: qsTr("or")
    }
    StyledText {
        textStyle: ThemeSwitcher.theme.titleMedium
        text: qsTr("Select from common triggers")
    }
    Repeater {
        model: root.state.cards
        delegate: TriggerCard {
            required property string modelData
            required property int index
            objectName: "triggerCard" + index
            width: root.width
            text: modelData
            color: root.cardColor
            onPicked: value => root.state.pick(value)
        }
    }
}
