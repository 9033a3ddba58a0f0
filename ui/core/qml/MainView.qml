import QtQuick
import Lunobe.Core

// The main root's view: the whole shell in the main window; in floating mode
// only the floating widget, over a transparent window. Either way it applies
// the root's theme and text size, at start and on every change.
Item {
    id: view
    required property MainRoot root
    required property HostBridge bridge
    required property string windowLabel

    readonly property bool floating: root.floatingMode
    readonly property string themeMode: root.themeMode
    readonly property string themeStyle: root.themeStyle
    readonly property string textSize: root.textSize
    readonly property Item shellItem: shellLoader.item
    // The whole first view is on screen: the shell with its page and effects.
    readonly property bool ready: floating ? shellLoader.status === Loader.Ready
                                           : (shellItem !== null && shellItem.ready === true)

    function applyTheme() {
        Theme.apply(themeMode, themeStyle)
    }
    function applyTextSize() {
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
