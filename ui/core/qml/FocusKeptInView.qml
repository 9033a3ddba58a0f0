import QtQuick
import QtQuick.Templates as T

// Scrolls a list so the row that takes the keyboard focus is on screen. A
// list makes rows only for what it shows: once the focus reaches the last
// row made, the next rows are made as it comes into view, and the next Tab
// goes on to them. A press of the mouse does not scroll.
QtObject {
    id: keeper
    required property Flickable view
    // Room kept free above and below the focused row.
    property real margin: 8

    readonly property Connections watcher: Connections {
        target: keeper.view.Window.window
        function onActiveFocusItemChanged() { keeper.follow() }
    }

    function follow() {
        const window = view.Window.window
        let item = window ? window.activeFocusItem : null
        if (!item)
            return
        // A control says how it got the focus; the items of these lists that are not controls
        // take it only from the keyboard.
        const control = item as T.Control
        if (control && control.focusReason !== Qt.TabFocusReason && control.focusReason !== Qt.BacktabFocusReason)
            return
        while (item && item.parent !== view.contentItem)
            item = item.parent
        if (!item)
            return
        const top = item.y - margin
        const bottom = item.y + item.height + margin
        if (top < view.contentY)
            view.contentY = Math.max(view.originY - view.topMargin, top)
        else if (bottom > view.contentY + view.height)
            view.contentY = Math.min(bottom - view.height,
                                     view.originY + view.contentHeight + view.bottomMargin - view.height)
    }
}
