import QtQuick
import Lunobe.Core

// The main window's shell: background and pattern, sidebar (or bottom bar in
// the narrow layout), top bar, content area, mini player and the overlays.
Item {
    id: shellView
    required property MainRoot root
    readonly property alias shell: model
    readonly property Item content: contentArea

    ShellModel {
        id: model
        root: shellView.root
        windowWidth: shellView.width
    }

    // The music page can take the whole window.
    readonly property bool immersive: root.immersive
    readonly property bool narrow: model.narrow

    // The first frame shows the frame of the shell only; the page and the
    // effects come in right after it, in the places kept for them.
    property bool started: false
    readonly property bool ready: started && contentArea.ready
    Connections {
        target: shellView.Window.window
        enabled: !shellView.started
        function onFrameSwapped() { shellView.started = true }
    }

    // The wide layout never gets narrower than its minimum; the window clips.
    clip: true

    Binding {
        target: shellView.Window.window
        when: shellView.Window.window !== null
        property: "color"
        value: Theme.bg
    }

    Item {
        id: scene
        width: model.layoutWidth
        height: parent.height

        // What lies behind the sidebar: only this changes its blur. The
        // background colour is the window's own (its clear costs next to
        // nothing, a window-sized rectangle a full pass in every frame); a
        // blur of the pattern over it is the blur of both, as the colour is
        // even and opaque.
        Item {
            id: backdrop
            anchors.fill: parent
            ShellPattern {
                anchors.fill: parent
            }
        }

        Item {
            id: workspace
            objectName: "workspace"
            x: shellView.narrow || shellView.immersive ? 0 : model.sidebarWidth
            width: parent.width - x
            height: parent.height

            ShellTopBar {
                id: topBar
                objectName: "topBar"
                visible: !shellView.immersive
                width: parent.width
                height: visible ? model.topBarHeight : 0
                root: shellView.root
                shell: model
            }
            ShellContent {
                id: contentArea
                objectName: "content"
                anchors.top: topBar.bottom
                anchors.bottom: miniPlayer.top
                width: parent.width
                root: shellView.root
                shell: model
                active: shellView.started
                bottomInset: shellView.narrow && !shellView.immersive && !miniPlayer.filled ? model.bottomBarHeight : 0
            }
            ShellSlot {
                id: miniPlayer
                objectName: "miniPlayerSlot"
                visible: !shellView.immersive
                width: parent.width
                height: visible && filled ? implicitHeight : 0
                anchors.bottom: parent.bottom
                anchors.bottomMargin: shellView.narrow && !shellView.immersive ? model.bottomBarHeight : 0
                slotId: "slot:mini-player"
                root: shellView.root
            }
        }
    }

    ShellSidebar {
        id: sidebar
        objectName: "sidebar"
        visible: !shellView.narrow && !shellView.immersive
        width: model.sidebarWidth
        height: parent.height
        root: shellView.root
        shell: model
        blurSource: shellView.started ? backdrop : null
    }
    ShellBottomBar {
        id: bottomBar
        objectName: "bottomBar"
        visible: shellView.narrow && !shellView.immersive
        width: parent.width
        height: model.bottomBarHeight
        anchors.bottom: parent.bottom
        root: shellView.root
        shell: model
        blurSource: shellView.started ? scene : null
    }

    // Overlays.
    ShellSlot {
        id: focusNotice
        objectName: "focusNoticeSlot"
        anchors.top: parent.top
        anchors.topMargin: model.topBarHeight + 12
        anchors.right: parent.right
        anchors.rightMargin: 26
        slotId: "slot:focus-notice"
        root: shellView.root
        // Nothing to announce yet at start.
        active: shellView.started && defined
    }

    Item {
        id: fallback
        objectName: "floatingFallback"
        visible: shellView.root.floatingFallbackShown
        width: fallbackView.filled ? 320 : placeholder.implicitWidth
        height: fallbackView.filled ? fallbackView.implicitHeight : placeholder.implicitHeight
        anchors.right: parent.right
        anchors.rightMargin: 22
        anchors.top: parent.top
        anchors.topMargin: 105
        layer.enabled: visible
        // The effects module loads when the card is first shown.
        layer.effect: visible ? Qt.createComponent("ShellFloatingShadow.qml") : null

        ShellSlot {
            id: fallbackView
            anchors.fill: parent
            active: fallback.visible && defined
            slotId: "slot:floating-widget"
            root: shellView.root
            extra: ({ inPage: true })
        }
        ShellFloatingPlaceholder {
            id: placeholder
            visible: !fallbackView.filled
            anchors.fill: parent
            root: shellView.root
            closable: true
            onCloseRequested: shellView.root.closeFloatingFallback()
        }
    }

    Loader {
        id: guide
        objectName: "guideOverlay"
        anchors.fill: parent
        active: shellView.started && shellView.root.guideShown
        // The guide's own view once it is defined, else the stand-in card.
        Component.onCompleted: {
            const view = PageRegistry.viewFor("slot:guide")
            if (String(view) !== "")
                setSource(view, PageRegistry.propertiesFor("slot:guide", shellView.root))
            else
                setSource("ShellGuidePlaceholder.qml", { root: shellView.root, credit: model.makerCredit })
        }
    }
}
