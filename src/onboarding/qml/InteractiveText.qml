import QtQuick
import Dayloom
import Dayloom.Onboarding

// A lesson page whose sentences appear one tap at a time, all set in one size
// that lets each fit its share of the height in at most four lines.
Rectangle {
    id: root
    property var sentences: []
    property var heights: []
    property int extraAt: -1
    property Component extra: null
    property color textColor: ThemeSwitcher.theme.onBackground
    readonly property InteractiveTextState state: InteractiveTextState {
        onRevealed: current => root.revealed(current)
        onFinished: root.finished()
    }
    readonly property var slotHeights: root.state.slotHeights(heights, sentences.length)
    readonly property real heightUnit: {
        let sum = 0
        for (const h of slotHeights) sum += Number(h)
        return sum > 0 ? area.height / sum : 0
    }
    readonly property int fontSize: {
        const boxes = []
        const texts = []
        for (let i = 0; i < sentences.length; ++i) {
            texts.push(i === extraAt ? "" : sentences[i])
            boxes.push(slotHeights[i] * heightUnit)
        }
        return root.state.fitSentences(texts, ThemeSwitcher.theme.fontFamily, area.width, boxes, 50)
    }
    signal revealed(int current)
    signal finished()
    color: ThemeSwitcher.theme.background
    clip: true

    // Built once its sentences arrive; the first shows 600 ms later.
    onSentencesChanged: root.state.setup(sentences.length)

    // A faint pattern and a soft glow of the primary colour behind the text.
    Image {
        anchors.fill: parent
        fillMode: Image.Tile
        opacity: 0.03
        source: "image://tinted/assets/elements/pattern.svg?" + String(ThemeSwitcher.theme.onBackground).replace("#", "")
    }
    Repeater {
        model: 5
        Rectangle {
            required property int index
            anchors.centerIn: parent
            width: root.width * (0.5 + index * 0.25)
            height: width
            radius: width / 2
            color: Qt.rgba(ThemeSwitcher.theme.primary.r, ThemeSwitcher.theme.primary.g,
                           ThemeSwitcher.theme.primary.b, 0.03)
        }
    }

    MouseArea {
        objectName: "interactiveTextArea"
        anchors.fill: parent
        onClicked: {
            root.forceActiveFocus()
            root.state.tap()
        }
    }

    Column {
        id: area
        x: 28
        y: 96
        width: root.width - 56
        height: root.height - 140
        Repeater {
            model: root.sentences.length
            Item {
                id: slot
                required property int index
                readonly property real shown: root.state.opacities[index] !== undefined ? root.state.opacities[index] : 0
                width: area.width
                height: root.slotHeights[index] * root.heightUnit
                Text {
                    objectName: "sentence" + slot.index
                    visible: slot.index !== root.extraAt
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    wrapMode: Text.WordWrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                    font.family: ThemeSwitcher.theme.fontFamily
                    font.pixelSize: root.fontSize
                    font.weight: Font.Black
                    color: root.textColor
                    text: root.sentences[slot.index]
                    opacity: slot.shown
                    Behavior on opacity { NumberAnimation { duration: 500 } }
                }
                Loader {
                    objectName: "extraElement"
                    active: slot.index === root.extraAt
                    anchors.fill: parent
                    sourceComponent: root.extra
                    opacity: slot.shown
                    enabled: opacity >= 1
                    Behavior on opacity { NumberAnimation { duration: 400 } }
                }
            }
        }
    }
}
