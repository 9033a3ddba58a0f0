import QtQuick
import Lunobe.Core

// The narrow layout's navigation: a bar fixed at the bottom with every page
// side by side, settings included.
Item {
    id: bar
    required property MainRoot root
    required property ShellModel shell
    property Item blurSource

    // Made only while the bar shows and has something to blur. Named by
    // file, so the effects module loads with it and not with the shell.
    Loader {
        id: blur
        objectName: "bottomBarBlur"
        anchors.fill: parent
        active: bar.visible && bar.blurSource !== null
        source: "ShellBackdropBlur.qml"
        Binding {
            target: blur.item
            when: blur.item !== null
            property: "source"
            value: bar.blurSource
        }
        Binding {
            target: blur.item
            when: blur.item !== null
            property: "region"
            value: Qt.rect(bar.x, bar.y, bar.width, bar.height)
        }
    }
    Rectangle {
        anchors.fill: parent
        color: Theme.sidebar
    }
    Rectangle {
        width: parent.width
        height: 1
        color: Theme.line
    }

    Row {
        id: nav
        objectName: "mainNavigation"
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        Accessible.role: Accessible.List
        Accessible.name: "主导航"

        Repeater {
            model: bar.shell ? bar.shell.allPages : []
            ShellNavEntry {
                required property var modelData
                objectName: "nav_" + modelData.id
                compact: true
                width: nav.width / 8
                height: nav.height
                pageId: modelData.id
                label: modelData.label
                iconName: modelData.icon
                current: bar.root ? bar.root.currentPage === modelData.id : false
                badge: modelData.id === "todos" && bar.root ? bar.root.openTodoCount : -1
                onClicked: bar.root.currentPage = modelData.id
            }
        }
    }
}
