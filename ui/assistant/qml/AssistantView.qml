import QtQuick
import Lunobe.Core
import Lunobe.Assistant

// The assistant page: the core beside the console (stacked in the narrow
// layout). Full screen lifts the page over the whole window; the camera view
// covers the window above that. Leaving the page stops camera, recognition
// and speech (the page model drops its state).
Item {
    id: view
    required property AssistantPage page

    // The window's width decides the narrow layout, not the page's own.
    readonly property real windowWidth: Window.width > 0 ? Window.width : width + 52
    readonly property bool narrow: windowWidth <= WindowLayout.narrowWidth
    // On screen: the window is shown and not minimised, and the camera view
    // does not cover the page.
    readonly property bool seen: Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized
    readonly property bool live: seen && !page.camera.cameraOn
    readonly property real gap: 18
    readonly property Item windowContent: Window.contentItem

    implicitHeight: narrow ? 540 + gap + 520 : 630

    Component.onCompleted: page.open()
    // (At teardown the page may already be gone.)
    Component.onDestruction: if (page) page.close()

    // Escape leaves the full screen.
    Shortcut {
        sequence: "Esc"
        enabled: view.page.fullScreen
        context: Qt.WindowShortcut
        onActivated: view.page.leaveFullScreen()
    }

    Item {
        id: body
        objectName: "assistantBody"
        // In full screen the page covers the whole window, above the shell.
        readonly property bool lifted: view.page.fullScreen && view.windowContent !== null
        parent: lifted ? view.windowContent : view
        anchors.fill: parent
        z: lifted ? 900 : 0

        Rectangle {
            anchors.fill: parent
            visible: body.lifted
            color: Theme.bg
        }

        Item {
            id: grid
            anchors.fill: parent
            anchors.margins: body.lifted ? 22 : 0
            // Two columns, 1.35 and 0.65 shares; the console at least 330 px.
            readonly property real consoleWidth: Math.max(330, (width - view.gap) * 0.65 / 2)
            readonly property real coreWidth: width - view.gap - consoleWidth

            AssistantCore {
                objectName: "assistantCorePanel"
                page: view.page
                narrow: view.narrow
                live: view.live
                x: 0
                y: 0
                width: view.narrow ? grid.width : grid.coreWidth
                height: view.narrow ? 540 : grid.height
            }
            AssistantConsole {
                objectName: "assistantConsole"
                page: view.page
                live: view.live
                x: view.narrow ? 0 : grid.coreWidth + view.gap
                y: view.narrow ? 540 + view.gap : 0
                width: view.narrow ? grid.width : grid.consoleWidth
                height: view.narrow ? 520 : grid.height
            }
        }
    }

    // The camera view, over everything while the camera is on.
    Loader {
        id: vision
        objectName: "visionLoader"
        parent: view.windowContent !== null ? view.windowContent : view
        anchors.fill: parent
        z: 1000
        readonly property bool wanted: view.page.camera.cameraOn
        onWantedChanged: follow()
        Component.onCompleted: follow()
        function follow() {
            if (wanted && status === Loader.Null)
                setSource("VisionView.qml", { page: view.page, camera: view.page.camera })
            else if (!wanted)
                source = ""
        }
    }
}
