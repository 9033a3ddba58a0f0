import QtQuick
import Lunobe.Core

// The main root's view: the whole shell in the main window; in floating mode
// only the floating widget, over a transparent window. Either way it applies
// the root's theme and text size, at start and on every change.
Item {
    id: view
    property var root
    property var bridge
    property string windowLabel: "main"

    readonly property bool floating: root ? root.floatingMode : windowLabel === "floating"
    readonly property string themeMode: root ? root.themeMode : ""
    readonly property string themeStyle: root ? root.themeStyle : ""
    readonly property string textSize: root ? root.textSize : ""
    readonly property Item shellItem: shellLoader.item
    // The whole first view is on screen: the shell with its page and effects.
    readonly property bool ready: floating ? shellLoader.status === Loader.Ready
                                           : (shellItem !== null && shellItem.ready === true)

    function applyTheme() {
        if (root)
            Theme.apply(themeMode, themeStyle)
    }
    function applyTextSize() {
        if (root)
            Theme.applyTextSize(textSize)
    }
    onThemeModeChanged: applyTheme()
    onThemeStyleChanged: applyTheme()
    onTextSizeChanged: applyTextSize()
    Component.onCompleted: {
        applyTheme()
        applyTextSize()
    }

    Loader {
        id: shellLoader
        objectName: "shellLoader"
        anchors.fill: parent
        sourceComponent: view.floating ? floatingComponent : mainComponent
    }

    Component {
        id: mainComponent
        ShellMain {
            root: view.root
        }
    }
    Component {
        id: floatingComponent
        Item {
            objectName: "floatingRoot"
            ShellSlot {
                id: widgetView
                anchors.fill: parent
                slotId: "slot:floating-widget"
                root: view.root
                extra: ({ inPage: false })
            }
            ShellFloatingPlaceholder {
                visible: !widgetView.filled
                anchors.fill: parent
                anchors.margins: 6
                root: view.root
            }
        }
    }
}
