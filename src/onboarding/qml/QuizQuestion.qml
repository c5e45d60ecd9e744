import QtQuick
import Dayloom
import Dayloom.Onboarding

// What both question pages share: the title, the subtitle, the options (given as
// content) and "CONTINUE" at the bottom.
Item {
    id: root
    property var page: null
    property bool canContinue: false
    default property alias options: holder.data
    signal continueTapped()

    Flickable {
        anchors.fill: parent
        anchors.bottomMargin: 110
        contentHeight: column.height + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: column
            x: 24
            y: 12
            width: root.width - 48
            spacing: 10
            StyledText {
                objectName: "quizTitle"
                width: parent.width
                textStyle: ThemeSwitcher.theme.headlineMedium
                font.pixelSize: 28
                text: root.page ? root.page.title : ""
            }
            StyledText {
                objectName: "quizSubtitle"
                width: parent.width
                textStyle: ThemeSwitcher.theme.bodyLarge
                font.pixelSize: 16
                text: root.page ? root.page.subtitle : ""
            }
            Item { width: 1; height: 8 }
            Item {
                id: holder
                width: parent.width
                height: childrenRect.height
            }
        }
    }
    Button {
        objectName: "quizContinue"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        anchors.bottomMargin: 36
        height: 60
        radius: 30
        shadow: root.canContinue
        color: root.canContinue ? ThemeSwitcher.theme.primary
                                : Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                                          ThemeSwitcher.theme.onBackground.b, 0.15)
        onClicked: if (root.canContinue) root.continueTapped()
        StyledText {
            textStyle: ThemeSwitcher.theme.labelLarge
            color: root.canContinue ? ThemeSwitcher.theme.onPrimary
                                    : Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                                              ThemeSwitcher.theme.onBackground.b, 0.4)
            text: qsTr("CONTINUE")
        }
    }
}
