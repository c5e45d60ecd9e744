import QtQuick
import Dayloom
import Dayloom.Stats

// The "Insights" tab: three completion charts, then one swipeable statistics
// page per routine with its page dots, and room for the bottom bar.
Rectangle {
    id: root
    required property AnalyticsScreenState state
    color: ThemeSwitcher.theme.background

    Flickable {
        id: scroller
        objectName: "insightsScroll"
        anchors.fill: parent
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        // Scrolls so that the routine pages start at the top, once the layout
        // (and the height of the current page) allows it.
        property bool pendingFocus: root.state.pagesFocused
        function showPages() {
            if (!pendingFocus || !pages.visible || pages.height <= 0 || pages.y <= 0 || height <= 0)
                return
            const target = pages.y - 20
            contentY = Math.max(0, Math.min(target, contentHeight - height))
            if (contentHeight - height >= target)
                pendingFocus = false
        }
        onContentHeightChanged: showPages()

        Connections {
            target: root.state
            function onRoutineShown() {
                scroller.pendingFocus = true
                scroller.showPages()
            }
        }

        Column {
            id: column
            width: scroller.width
            topPadding: 24
            spacing: 20
            onPositioningComplete: scroller.showPages()

            StyledText {
                objectName: "insightsTitle"
                x: 20
                textStyle: ThemeSwitcher.theme.headlineLarge
                text: qsTr("Insights")
            }
            Repeater {
                model: root.state.cards
                delegate: AnalyticsCard {
                    required property var modelData
                    objectName: "analyticsCard"
                    x: 20
                    width: column.width - 40
                    title: modelData.title
                    days: modelData.days
                    slices: modelData.slices
                }
            }
            ListView {
                id: pages
                objectName: "routinePages"
                visible: root.state.hasRoutines
                width: column.width
                height: currentItem ? currentItem.implicitHeight : 0
                Behavior on height { NumberAnimation { duration: 300; easing.type: Easing.InOutCubic } }
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                highlightMoveDuration: root.state.pageMs
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                model: root.state.pages
                currentIndex: root.state.currentPage
                onCurrentIndexChanged: root.state.currentPage = currentIndex
                delegate: Item {
                    required property var modelData
                    width: pages.width
                    height: pages.height
                    implicitHeight: page.implicitHeight
                    SingleRoutineStats {
                        id: page
                        x: 20
                        width: parent.width - 40
                        state: modelData
                    }
                }
            }
            PageDots {
                objectName: "pageDots"
                visible: root.state.hasRoutines
                anchors.horizontalCenter: parent.horizontalCenter
                count: root.state.pages.length
                current: root.state.currentPage
            }
            Item {
                width: 1
                height: root.state.endSpace
            }
        }
    }
}
