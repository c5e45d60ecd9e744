import QtQuick
import Dayloom
import Dayloom.Onboarding

// The quiz frame: a progress bar with a back button from page 1 on, and the ten
// pages side by side, moved by the state (never by swiping).
Rectangle {
    id: root
    property OnboardingQuizState state: OnboardingQuizState {}
    color: ThemeSwitcher.theme.background
    clip: true

    Item {
        id: strip
        y: bar.y + bar.height + 8
        width: root.width
        height: root.height - y
        x: -root.state.pageIndex * root.width
        Behavior on x {
            NumberAnimation {
                duration: root.state.moveMs
                easing.type: Easing.OutCubic
            }
        }
        Repeater {
            model: root.state.pages
            Loader {
                id: page
                required property var modelData
                required property int index
                // Only the pages next to the current one are kept; a page comes back
                // with the answer it was left with.
                readonly property bool near: Math.abs(index - root.state.pageIndex) <= 1
                objectName: "quizPage" + index
                x: index * root.width
                width: root.width
                height: strip.height
                onNearChanged: load()
                Component.onCompleted: load()

                function load() {
                    if (!near) {
                        source = ""
                        return
                    }
                    if (item)
                        return
                    const kind = modelData.kind
                    if (kind === "theme") {
                        setSource(root.state.pageUrl("DecideThemeWidget"), {})
                    } else if (kind === "permission") {
                        setSource(root.state.permissionScreen, {})
                    } else {
                        const type = kind === "multi" ? "MultiSelectQuizScreen"
                                   : kind === "single" ? "SingleSelectQuizScreen" : "IdentityScreen"
                        const props = { page: modelData }
                        const answer = root.state.answerFor(modelData.answerKey)
                        if (kind === "multi")
                            props.initial = answer ? answer : []
                        else if (kind === "single")
                            props.initial = answer ? answer : ""
                        setSource(root.state.pageUrl(type), props)
                    }
                }
                onLoaded: {
                    const kind = modelData.kind
                    if (kind === "theme") {
                        item.done.connect(name => root.state.chooseTheme(name))
                    } else if (kind === "permission") {
                        // The reminders module's page: "ENABLE REMINDERS" ends in next().
                        item.next.connect(() => root.state.permissionDone())
                    } else {
                        item.answered.connect(value => root.state.answer(value))
                    }
                }
            }
        }
    }

    Row {
        id: bar
        x: 20
        y: 20
        width: root.width - 40
        height: 38
        spacing: 12
        Item {
            width: root.state.canGoBack ? 38 : 0
            height: 38
            ClosePageButton {
                objectName: "quizBack"
                visible: root.state.canGoBack
                icon: "back"
                action: () => root.state.back()
            }
        }
        Rectangle {
            objectName: "quizProgress"
            anchors.verticalCenter: parent.verticalCenter
            width: bar.width - (root.state.canGoBack ? 50 : 0)
            height: 10
            radius: 5
            color: Qt.rgba(ThemeSwitcher.theme.onBackground.r, ThemeSwitcher.theme.onBackground.g,
                           ThemeSwitcher.theme.onBackground.b, 0.1)
            Rectangle {
                width: parent.width * root.state.progress
                height: parent.height
                radius: 5
                color: ThemeSwitcher.theme.primary
                Behavior on width { NumberAnimation { duration: 300 } }
            }
        }
    }
}
