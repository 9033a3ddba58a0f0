import QtQuick
import Lunobe.Core

// A place in the shell that a feature fills with a view it defines under a
// slot id in the page registry; empty until then. The view gets what the
// feature gives it for this root, and the `extra` properties.
Loader {
    id: slot
    property string slotId
    required property MainRoot root
    // Further initial properties for the view.
    property var extra: ({})
    readonly property url view: slotId !== "" ? PageRegistry.viewFor(slotId) : ""
    // A feature has defined a view for this place.
    readonly property bool defined: String(view) !== ""
    readonly property bool filled: status === Loader.Ready && item !== null

    active: defined
    onViewChanged: load()
    Component.onCompleted: load()
    function load() {
        // From `view` itself: in its change handler `defined` may not have followed yet.
        if (String(view) !== "")
            setSource(view, Object.assign(PageRegistry.propertiesFor(slotId, slot.root), slot.extra))
        else
            source = ""
    }
}
