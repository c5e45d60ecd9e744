import QtQuick
import Dayloom
import Dayloom.App

// A scrolling page of rows. Only the rows in view (and a screen's worth around
// them) exist as items; a row that changes is updated in place.
ListView {
    id: root
    required property HomeRowModel rows
    required property HomeScreenState home
    model: rows
    boundsBehavior: Flickable.StopAtBounds
    cacheBuffer: 0 // rows are made as they scroll into view
    // The navigation bar (BottomNav) floats over the page's bottom 120 pixels,
    // at most 560 wide and opaque below its 30-pixel rounded top edge. While it
    // spans the page, a row wholly behind it cannot be seen, and is made only
    // once it scrolls out from under it.
    displayMarginEnd: width <= 560 ? -90 : 0
    clip: true
    header: Item { height: 8 }
    footer: Item { height: 150 } // room above the navigation bar
    delegate: HomeRow {
        x: 20
        width: root.width - 40
        home: root.home
    }
}
