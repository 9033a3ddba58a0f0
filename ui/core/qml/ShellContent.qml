import QtQuick
import QtQuick.Controls.Basic
import Lunobe.Core

// The content area: the current page's view with the root handed in, padded
// 22 / 26 / 24 px; it scrolls unless the page manages its own space. A page
// without a view shows its label.
Item {
    id: content
    property var root
    property ShellModel shell
    // Extra room kept free at the bottom (the narrow layout's bottom bar).
    property real bottomInset: 0

    readonly property string pageId: root ? root.currentPage : ""
    readonly property url view: pageId !== "" ? PageRegistry.viewFor(pageId) : ""
    readonly property bool scrolls: shell ? shell.pageScrolls : true
    readonly property Item page: pageLoader.item

    readonly property real padTop: 22
    readonly property real padSide: 26
    readonly property real padBottom: 24 + bottomInset

    clip: true

    onViewChanged: load()
    Component.onCompleted: load()
    function load() {
        if (view.toString() !== "")
            pageLoader.setSource(view, { root: content.root })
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
        ScrollBar.vertical: ScrollBar {
            policy: content.scrolls && flick.contentHeight > flick.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
            contentItem: Rectangle {
                implicitWidth: 5
                radius: 3
                color: Theme.lineStrong
            }
        }

        Item {
            id: holder
            x: content.padSide
            y: content.padTop
            width: flick.width - 2 * content.padSide
            height: content.scrolls
                    ? Math.max(pageLoader.item ? pageLoader.item.implicitHeight : 0,
                               flick.height - content.padTop - content.padBottom)
                    : flick.height - content.padTop - content.padBottom

            Loader {
                id: pageLoader
                objectName: "pageLoader"
                anchors.fill: parent
            }

            Text {
                objectName: "pageFallbackLabel"
                visible: pageLoader.source.toString() === ""
                anchors.centerIn: parent
                text: content.shell ? content.shell.title : ""
                color: Theme.faint
                font.family: Theme.headingFontFamily
                font.pixelSize: 20
            }
        }
    }
    // A new page starts at the top.
    onPageIdChanged: flick.contentY = 0
}
