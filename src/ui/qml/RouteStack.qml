import QtQuick
import Dayloom

// The visual form of the navigator's routes (one delegate per route). The
// keyboard focus goes to the route on top, and only that route takes input
// (Tab never reaches a page under a sheet); Escape goes back from it (closes a
// sheet), unless the screen handles Escape itself.
Item {
    id: root
    property int topKey: -1

    // Gives the keyboard focus to the top route that is not leaving.
    function focusTop() {
        for (let i = routes.count - 1; i >= 0; --i) {
            const r = routes.itemAt(i)
            if (r && !r.leaving) {
                r.takeFocus()
                return
            }
        }
    }

    Repeater {
        id: routes
        model: Navigator
        delegate: Item {
            id: route
            required property int routeKey
            required property string routeName
            required property url source
            required property var properties
            required property bool isSheet
            required property int transition
            required property int duration
            required property bool dismissible
            required property bool draggable
            required property int sheetHeight
            required property bool leaving
            required property bool covered

            objectName: "route:" + routeName
            width: root.width
            height: root.height
            visible: !covered || leaving
            enabled: routeKey === root.topKey
            property real shown: 0
            Component.onCompleted: {
                loader.setSource(source, properties)
                shown = 1
                takeFocus()
            }
            onLeavingChanged: {
                if (leaving)
                    root.focusTop()
            }
            function takeFocus() {
                root.topKey = routeKey
                loader.forceActiveFocus()
            }
            Keys.onEscapePressed: {
                if (route.isSheet)
                    Navigator.dismissSheet()
                else
                    Navigator.back()
            }
            states: State {
                when: route.leaving
                PropertyChanges { target: route; shown: 0 }
            }
            Behavior on shown {
                NumberAnimation {
                    duration: route.leaving ? (route.isSheet ? 250 : route.transition === 1 ? 200 : 300) : route.duration
                    easing.type: Easing.OutCubic
                }
            }

            // Page: slides in from the right (transition 0) or fades (1).
            Rectangle {
                visible: !route.isSheet
                anchors.fill: parent
                color: ThemeSwitcher.theme.background
                opacity: route.transition === 1 ? route.shown : 1
                x: route.transition === 0 ? (1 - route.shown) * root.width : 0
                clip: true
                Item {
                    id: pageHost
                    anchors.fill: parent
                }
                MouseArea { anchors.fill: parent; z: -1 } // swallow taps meant for the page below
            }

            // Sheet: a scrim and a panel anchored to the bottom.
            Rectangle {
                visible: route.isSheet
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.2 * route.shown)
                MouseArea {
                    objectName: "sheetScrim"
                    anchors.fill: parent
                    onClicked: Navigator.dismissSheet()
                }
            }
            Item {
                id: sheetPanel
                visible: route.isSheet
                width: parent.width
                height: route.sheetHeight > 0 ? route.sheetHeight : Math.min(root.height * 0.9, sheetContent.implicitHeight)
                y: root.height - height * route.shown + dragOffset
                property real dragOffset: 0
                Item {
                    id: sheetContent
                    anchors.fill: parent
                    implicitHeight: loader.item ? loader.item.implicitHeight : 0
                }
                DragHandler {
                    enabled: route.isSheet && route.draggable
                    target: null
                    yAxis.enabled: true
                    xAxis.enabled: false
                    onTranslationChanged: sheetPanel.dragOffset = Math.max(0, translation.y)
                    onActiveChanged: {
                        if (!active) {
                            if (sheetPanel.dragOffset > sheetPanel.height / 3)
                                Navigator.pop()
                            sheetPanel.dragOffset = 0
                        }
                    }
                }
                MouseArea { anchors.fill: parent; z: -1 } // taps on the panel never reach the scrim
            }

            Loader {
                id: loader
                parent: route.isSheet ? sheetContent : pageHost
                anchors.fill: parent
                onLoaded: {
                    if (item)
                        item.focus = true
                }
            }
        }
    }
}
