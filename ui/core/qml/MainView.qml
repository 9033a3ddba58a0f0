import QtQuick
import Lunobe.Core

// The main root's view: the whole shell in the main window; in floating mode
// only the floating widget, over a transparent window. Either way it applies
// the root's theme and text size, at start and on every change.
Item {
    id: mainView
    required property MainRoot root
    required property HostBridge bridge
    required property string windowLabel

    readonly property bool floating: root.floatingMode
    readonly property string themeMode: root.themeMode
    readonly property string themeStyle: root.themeStyle
    readonly property string textSize: root.textSize
    readonly property ShellMain shellItem: shellLoader.item as ShellMain
    // The whole first view is on screen: the shell with its page and effects.
    readonly property bool ready: floating ? shellLoader.status === Loader.Ready
                                           : (shellItem !== null && shellItem.ready)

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

    // Built with the view, so it is there for the window's first frame.
    Loader {
        id: shellLoader
        objectName: "shellLoader"
        anchors.fill: parent
        Component.onCompleted: setSource(mainView.floating ? "FloatingRootView.qml" : "ShellMain.qml",
                                         { root: mainView.root })
    }
}
