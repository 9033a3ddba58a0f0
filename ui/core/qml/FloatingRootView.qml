import QtQuick
import Lunobe.Core

// The main root's view in floating mode: the floating widget its feature
// defines, or a stand-in card until then.
Item {
    id: floatingRoot
    objectName: "floatingRoot"
    required property MainRoot root

    ShellSlot {
        id: widgetView
        anchors.fill: parent
        slotId: "slot:floating-widget"
        root: floatingRoot.root
        extra: ({ inPage: false })
    }
    ShellFloatingPlaceholder {
        visible: !widgetView.filled
        anchors.fill: parent
        anchors.margins: 6
        root: floatingRoot.root
    }
}
