import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// The wide layout's sidebar: brand, navigation, and the bottom block with the
// focus status, the settings entry, the profile row and the maker's credit.
Rectangle {
    id: sidebar
    required property MainRoot root
    required property ShellModel shell
    // The scene behind the sidebar, for its backdrop blur.
    property Item blurSource

    color: "transparent"

    // Made only while the sidebar shows and has something to blur. Named by
    // file, so the effects module loads with it and not with the shell.
    Loader {
        id: blur
        objectName: "sidebarBlur"
        anchors.fill: parent
        active: sidebar.visible && sidebar.blurSource !== null
        source: "ShellBackdropBlur.qml"
        Binding {
            target: blur.item
            when: blur.item !== null
            property: "source"
            value: sidebar.blurSource
        }
        Binding {
            target: blur.item
            when: blur.item !== null
            property: "region"
            value: Qt.rect(sidebar.x, sidebar.y, sidebar.width, sidebar.height)
        }
    }
    Rectangle {
        anchors.fill: parent
        color: Theme.sidebar
    }
    Rectangle {
        width: 1
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        color: Theme.line
    }

    Item {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 17
        anchors.topMargin: 20
        anchors.bottomMargin: 16

        T.AbstractButton {
            id: brand
            objectName: "brandButton"
            width: parent.width
            height: 48
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: sidebar.root ? sidebar.root.displayName : ""
            Accessible.onPressAction: clicked()
            onClicked: if (sidebar.root) sidebar.root.currentPage = "todos"

            contentItem: Item {
                ShellBrandMark {
                    id: brandMark
                    x: 4
                    anchors.verticalCenter: parent.verticalCenter
                }
                Column {
                    anchors.left: brandMark.right
                    anchors.leftMargin: 11
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    PaintedText {
                        objectName: "sidebarName"
                        Accessible.ignored: true  // the button's name
                        width: parent.width
                        text: sidebar.root ? sidebar.root.displayName : ""
                        color: Theme.text
                        elide: Text.ElideRight
                        font.family: Theme.headingFontFamily
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        font.letterSpacing: 1.6
                    }
                    PaintedText {
                        text: "PERSONAL SPACE"
                        color: Theme.faint
                        font.family: Theme.fontFamily
                        font.pixelSize: 8
                        font.weight: Font.DemiBold
                        font.letterSpacing: 1.8
                    }
                }
            }
        }

        Column {
            id: nav
            objectName: "mainNavigation"
            anchors.top: brand.bottom
            anchors.topMargin: 26
            width: parent.width
            spacing: 3
            Accessible.role: Accessible.List
            Accessible.name: "主导航"

            PaintedText {
                text: "工作空间"
                color: Theme.faint
                leftPadding: 12
                bottomPadding: 7
                font.family: Theme.fontFamily
                font.pixelSize: 8
                font.weight: Font.DemiBold
                font.letterSpacing: 1.8
            }
            Repeater {
                model: sidebar.shell ? sidebar.shell.pages : []
                ShellNavEntry {
                    required property var modelData
                    objectName: "nav_" + modelData.id
                    width: nav.width
                    pageId: modelData.id
                    label: modelData.label
                    iconName: modelData.icon
                    current: sidebar.root ? sidebar.root.currentPage === modelData.id : false
                    badge: modelData.id === "todos" && sidebar.root ? sidebar.root.openTodoCount : -1
                    onClicked: sidebar.root.currentPage = modelData.id
                }
            }
        }

        Column {
            id: bottomBlock
            anchors.bottom: parent.bottom
            width: parent.width
            spacing: 10

            ShellSlot {
                objectName: "focusStatusSlot"
                width: parent.width
                slotId: "slot:focus-status"
                root: sidebar.root
            }
            ShellNavEntry {
                objectName: "nav_settings"
                width: parent.width
                pageId: "settings"
                label: "设置"
                iconName: "settings"
                current: sidebar.root ? sidebar.root.currentPage === "settings" : false
                onClicked: sidebar.root.currentPage = "settings"
            }
            Rectangle {
                width: parent.width
                height: 1
                color: Theme.line
            }
            Row {
                id: profile
                spacing: 10
                leftPadding: 6
                Rectangle {
                    objectName: "avatar"
                    width: 30
                    height: 30
                    radius: 15
                    anchors.verticalCenter: parent.verticalCenter
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.accent }
                        GradientStop { position: 1; color: "#403573" }
                    }
                    PaintedText {
                        objectName: "avatarLetter"
                        anchors.centerIn: parent
                        text: sidebar.shell ? sidebar.shell.avatarLetter : ""
                        color: "#ffffff"
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Bold
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    PaintedText {
                        text: "我的空间"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                    }
                    PaintedText {
                        text: "本地自动保存"
                        color: Theme.faint
                        font.family: Theme.fontFamily
                        font.pixelSize: 9
                    }
                }
            }
            PaintedText {
                objectName: "makerCredit"
                width: parent.width
                leftPadding: 6
                text: sidebar.shell ? sidebar.shell.makerCredit : ""
                color: Theme.faint
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 6
                font.letterSpacing: 0.6
            }
        }
    }
}
