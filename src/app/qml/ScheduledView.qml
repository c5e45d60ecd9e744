import QtQuick
import Dayloom
import Dayloom.App

// The weekday pages, Monday to Sunday, with the weekday button and the study
// banner above them.
Item {
    id: root
    required property HomeScreenState home

    Column {
        id: above
        x: 20
        width: parent.width - 40
        spacing: 10

        Item {
            width: parent.width
            height: 40
            Button {
                objectName: "weekdayButton"
                anchors.right: parent.right
                width: dayRow.width + 28
                height: 40
                radius: 14
                color: ThemeSwitcher.theme.surface
                onClicked: root.home.openWeekdaySheet()
                Row {
                    id: dayRow
                    spacing: 8
                    StyledText {
                        objectName: "selectedDayName"
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: ThemeSwitcher.theme.bodyLarge
                        font.pixelSize: 16
                        color: ThemeSwitcher.theme.onSurface
                        text: root.home.selectedDayName
                    }
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "calendar"
                        size: 18
                        color: ThemeSwitcher.theme.primary
                    }
                }
            }
        }

        // Made only while it shows.
        Loader {
            id: banner
            objectName: "studyBanner"
            visible: root.home.showStudyBanner
            active: root.home.showStudyBanner
            width: parent.width
            sourceComponent: Row {
                width: banner.width
                spacing: 10
                Button {
                    objectName: "joinStudyButton"
                    width: parent.width - 58
                    height: 48
                    radius: 16
                    color: ThemeSwitcher.theme.primary
                    onClicked: root.home.joinStudy()
                    StyledText {
                        textStyle: ThemeSwitcher.theme.labelLarge
                        font.pixelSize: 15
                        text: qsTr("Support Science & Join our study")
                    }
                }
                Button {
                    objectName: "closeStudyBanner"
                    accessibleName: qsTr("Close")
                    width: 48
                    height: 48
                    radius: 16
                    color: ThemeSwitcher.theme.surface
                    onClicked: root.home.closeStudyBanner()
                    Icon {
                        name: "close"
                        size: 18
                        color: ThemeSwitcher.theme.onSurface
                    }
                }
            }
        }
    }

    ListView {
        id: pages
        objectName: "weekdayPages"
        anchors.top: above.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: root.home.pageMoveMs
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 0 // a page is made when it comes into view
        clip: true
        model: 7
        currentIndex: root.home.pageIndex
        onCurrentIndexChanged: root.home.pageSwiped(currentIndex)
        delegate: Item {
            id: page
            required property int index
            objectName: "page" + index
            width: pages.width
            height: pages.height
            // A page's rows exist while it is the current page, or in view while
            // the pages move; the others (and all of them before the list has a
            // width) stay empty.
            readonly property bool inView: page.x + page.width > pages.contentX && page.x < pages.contentX + pages.width
            Loader {
                objectName: "rowsLoader"
                anchors.fill: parent
                active: pages.width > 0 && (page.ListView.isCurrentItem || (pages.moving && page.inView))
                sourceComponent: HomeRows {
                    objectName: "rows"
                    rows: root.home.page(page.index)
                    home: root.home
                }
            }
        }
    }
}
