import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// The content area: the current page's view with the root handed in, padded
// 22 / 26 / 24 px; it scrolls unless the page manages its own space. A page
// without a view shows its label.
Item {
    id: content
    required property MainRoot root
    required property ShellModel shell
    // Extra room kept free at the bottom (the narrow layout's bottom bar).
    property real bottomInset: 0
    // False keeps the page out (the shell's first frame comes without it).
    property bool active: true
    readonly property bool ready: active && (!hasView || pageLoader.status === Loader.Ready
                                            || pageLoader.status === Loader.Error)

    readonly property string pageId: root.currentPage
    readonly property url view: pageId !== "" ? PageRegistry.viewFor(pageId) : ""
    readonly property bool hasView: String(view) !== ""
    readonly property bool scrolls: shell.pageScrolls
    readonly property Item page: pageLoader.item as Item

    // A page that takes the whole window has no padding meanwhile.
    readonly property bool bare: root.immersive
    readonly property real padTop: bare ? 0 : 22
    readonly property real padSide: bare ? 0 : 26
    readonly property real padBottom: bare ? 0 : 24 + bottomInset

    clip: true

    onViewChanged: load()
    onActiveChanged: load()
    Component.onCompleted: load()
    function load() {
        if (!active)
            return
        // From `view` itself: in its change handler the bindings on it may
        // not have followed yet.
        if (String(view) !== "")
            pageLoader.setSource(view, PageRegistry.propertiesFor(pageId, content.root))
        else
            pageLoader.source = ""
    }

    Flickable {
        id: flick
        objectName: "contentFlickable"
        anchors.fill: parent
        interactive: content.scrolls
        contentWidth: width
        contentHeight: content.scrolls ? Math.max(height, holder.height + content.padTop + content.padBottom) : height
        boundsBehavior: Flickable.StopAtBounds
        // A plain template bar: the styled controls are not loaded for it.
        T.ScrollBar.vertical: T.ScrollBar {
            id: bar
            policy: content.scrolls && flick.contentHeight > flick.height ? T.ScrollBar.AsNeeded : T.ScrollBar.AlwaysOff
            visible: policy !== T.ScrollBar.AlwaysOff
            padding: 2
            minimumSize: width / Math.max(height, 1)
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            contentItem: Rectangle {
                implicitWidth: 5
                implicitHeight: 5
                radius: 3
                color: Theme.lineStrong
                opacity: 0
                // Shown while scrolling or hovered, faded out a moment after.
                states: State {
                    name: "active"
                    when: bar.policy === T.ScrollBar.AlwaysOn || (bar.active && bar.size < 1.0)
                    PropertyChanges { bar.contentItem.opacity: 0.75 }
                }
                transitions: Transition {
                    from: "active"
                    SequentialAnimation {
                        PauseAnimation { duration: 450 }
                        NumberAnimation { target: bar.contentItem; property: "opacity"; to: 0; duration: 200 }
                    }
                }
            }
        }

        Item {
            id: holder
            x: content.padSide
            y: content.padTop
            width: flick.width - 2 * content.padSide
            height: content.scrolls
                    ? Math.max(content.page ? content.page.implicitHeight : 0,
                               flick.height - content.padTop - content.padBottom)
                    : flick.height - content.padTop - content.padBottom

            Loader {
                id: pageLoader
                objectName: "pageLoader"
                anchors.fill: parent
            }

            Text {
                objectName: "pageFallbackLabel"
                visible: content.active && String(pageLoader.source) === ""
                anchors.centerIn: parent
                text: content.shell.title
                color: Theme.faint
                font.family: Theme.headingFontFamily
                font.pixelSize: 20
            }
        }
    }
    // A new page starts at the top.
    onPageIdChanged: flick.contentY = 0
}
