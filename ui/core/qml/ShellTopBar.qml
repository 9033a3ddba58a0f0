import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// The workspace's top bar: caption and page title on the left; weather chip,
// save mark, floating-window button and theme switch on the right.
Item {
    id: top
    required property MainRoot root
    required property ShellModel shell
    readonly property bool narrow: shell.narrow

    Column {
        anchors.left: parent.left
        anchors.leftMargin: 26
        anchors.right: actions.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: top.narrow ? 2 : 4
        PaintedText {
            objectName: "topCaption"
            width: parent.width
            text: top.shell ? top.shell.caption : ""
            color: Theme.faint
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 8
            font.weight: Font.DemiBold
            font.letterSpacing: 1.6
            font.capitalization: Font.AllUppercase
        }
        PaintedText {
            objectName: "topTitle"
            Accessible.role: Accessible.Heading
            width: parent.width
            text: top.shell ? top.shell.title : ""
            color: Theme.text
            elide: Text.ElideRight
            font.family: Theme.headingFontFamily
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
    }

    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 26
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        T.AbstractButton {
            id: weatherChip
            objectName: "weatherChip"
            visible: top.shell ? top.shell.weatherShown : false
            anchors.verticalCenter: parent.verticalCenter
            hoverEnabled: true
            implicitHeight: 38
            implicitWidth: chipRow.implicitWidth + 24
            Accessible.role: Accessible.Button
            Accessible.name: top.shell ? top.shell.weatherTooltip : ""
            Accessible.onPressAction: clicked()
            onClicked: top.root.currentPage = "settings"

            background: Rectangle {
                radius: 12
                color: weatherChip.hovered ? Theme.surfaceRaised : Theme.surface
                border.width: 1
                border.color: weatherChip.hovered ? Theme.lineStrong : Theme.line
            }
            contentItem: Item {
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 8
                    IconPainter {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "weather"
                        width: 17
                        height: width
                        color: Theme.accentBright
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 1
                        PaintedText {
                            objectName: "weatherText"
                            text: top.shell ? top.shell.weatherText : ""
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                        }
                        PaintedText {
                            objectName: "weatherPlace"
                            text: top.shell ? top.shell.weatherPlace : ""
                            color: Theme.faint
                            font.family: Theme.fontFamily
                            font.pixelSize: 8
                        }
                    }
                }
            }
            ShellToolTip {
                visible: weatherChip.hovered
                text: top.shell ? top.shell.weatherTooltip : ""
            }
        }

        // Mint while every change reaches the disk; amber, with the reason in
        // its tooltip, while the store or the snapshot cannot be written.
        Item {
            id: saveMark
            objectName: "saveMark"
            readonly property bool failing: top.root ? top.root.saveFailing : false
            readonly property string label: top.root ? top.root.saveLabel : "本地已保存"
            readonly property color tone: failing ? "#f1b66f" : Theme.mint
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: saveRow.implicitWidth
            implicitHeight: saveRow.implicitHeight
            Accessible.role: Accessible.StaticText
            Accessible.name: label
            Accessible.description: failing ? top.root.saveError : ""
            HoverHandler {
                id: saveHover
            }
            Row {
                id: saveRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0
                Rectangle {
                    objectName: "saveMarkDot"
                    width: 6
                    height: 6
                    radius: 3
                    anchors.verticalCenter: parent.verticalCenter
                    color: saveMark.tone
                }
                PaintedText {
                    objectName: "saveMarkText"
                    visible: !top.narrow
                    anchors.verticalCenter: parent.verticalCenter
                    text: " " + saveMark.label
                    color: saveMark.failing ? saveMark.tone : Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                }
            }
            ShellToolTip {
                visible: saveHover.hovered && saveMark.failing
                text: saveMark.failing ? top.root.saveError : ""
            }
        }

        ShellIconButton {
            objectName: "openFloatingButton"
            visible: !top.narrow
            anchors.verticalCenter: parent.verticalCenter
            iconName: "expand"
            tip: "打开悬浮待办"
            onClicked: top.root.openFloatingWindow()
        }
        ShellIconButton {
            objectName: "themeButton"
            anchors.verticalCenter: parent.verticalCenter
            iconName: Theme.dark ? "sun" : "moon"
            tip: "切换明暗"
            // A toggle: pressed while the theme is dark.
            Accessible.checkable: true
            Accessible.checked: Theme.dark
            onClicked: top.root.toggleThemeMode()
        }
    }
}
