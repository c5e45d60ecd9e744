import QtQuick
import QtQuick.Controls as QQC
import Dayloom
import Dayloom.Runner

// A step's notes: "Notes", a multi-line field of up to 12 visible lines with a
// character counter, and "SAVE NOTES". A tap outside the field hides the keyboard.
Rectangle {
    id: root
    required property WriteNoteScreenState state
    implicitHeight: 2000 // as tall as the sheet may be
    color: ThemeSwitcher.theme.surface
    radius: 20

    MouseArea {
        objectName: "outsideField"
        anchors.fill: parent
        onClicked: field.focus = false
    }

    Column {
        id: column
        x: 24
        y: 28
        width: parent.width - 48
        spacing: 14

        StyledText {
            objectName: "notesHeading"
            textStyle: ThemeSwitcher.theme.headlineLarge
            text: qsTr("Notes")
        }

        Rectangle {
            width: column.width
            height: Math.min(root.height - 220, fieldMetrics.height * root.state.maxLines + 40)
            radius: 10
            color: ThemeSwitcher.theme.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.05)

            FontMetrics {
                id: fieldMetrics
                font: field.font
            }
            Flickable {
                id: flick
                anchors.fill: parent
                contentHeight: field.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                QQC.TextArea.flickable: QQC.TextArea {
                    id: field
                    objectName: "notesField"
                    padding: 20
                    wrapMode: TextEdit.Wrap
                    font.family: ThemeSwitcher.theme.fontFamily
                    font.pixelSize: 17
                    color: ThemeSwitcher.theme.onSurface
                    placeholderText: qsTr("My routine notes...")
                    placeholderTextColor: Qt.rgba(ThemeSwitcher.theme.onSurface.r, ThemeSwitcher.theme.onSurface.g,
                                                  ThemeSwitcher.theme.onSurface.b, 0.45)
                    background: null
                    text: root.state.text
                    onTextChanged: {
                        root.state.text = text
                        // Over the limit: the state kept the first characters.
                        if (text !== root.state.text)
                            text = root.state.text
                    }
                }
            }
        }

        StyledText {
            objectName: "notesCounter"
            anchors.right: parent.right
            textStyle: ThemeSwitcher.theme.bodyLarge
            font.pixelSize: 13
            text: root.state.counterText
        }

        Button {
            objectName: "saveNotesButton"
            width: column.width
            height: 58
            radius: 29
            shadow: true
            color: ThemeSwitcher.theme.primary
            opacity: root.state.saving ? 0.6 : 1
            onClicked: root.state.save()
            StyledText {
                textStyle: ThemeSwitcher.theme.labelLarge
                text: qsTr("SAVE NOTES")
            }
        }
    }
}
