import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Tasks

// The floating to-do card: head, popovers, day row, timer strip, the to-do
// list with its detail panel, the music section and the footer. In the
// floating window it fills the window less a margin for its shadow; in the
// main window (no host) it is the in-page card.
Item {
    id: card
    objectName: "floatingCard"
    required property MainRoot root
    required property FloatingWidget widget
    required property FocusTimer timer
    // Where the shell shows it; the widget knows the same.
    property bool inPage: widget.inPage

    // The shadow's room; the compact card keeps less of it, so head and
    // strip fit the 92 px window.
    readonly property real margin: widget.inPage ? 0 : widget.compact ? 4 : 8
    readonly property real alpha: widget.opacityPercent / 100
    readonly property bool compact: widget.compact

    function tint(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }

    implicitWidth: 320
    implicitHeight: column.implicitHeight + 2 * margin + (compact ? 0 : 10)

    Component.onCompleted: widget.active = true
    Component.onDestruction: widget.active = false
    Binding {
        target: card.widget
        property: "windowHeight"
        value: card.Window.height
        when: !card.widget.inPage && card.Window.height > 0
    }

    FloatingPanel {
        objectName: "floatingPanel"
        anchors.fill: parent
        shadowMargin: card.margin
        radius: card.compact ? 13 : 16
        colorA: card.tint(Theme.floatPanelA, card.alpha)
        colorB: card.tint(Theme.floatPanelB, card.alpha)
        borderColor: card.tint(Theme.floatText, 0.18)
        glowColor: card.tint(Theme.floatAccent, 0.10)
    }

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: card.margin
        clip: true

        Column {
            id: column
            width: parent.width
            spacing: 0

            // Head: the grip that moves the window.
            Item {
                id: head
                objectName: "floatingHead"
                width: parent.width
                height: 41
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton
                    onPressed: card.widget.startDrag()
                }
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6
                        height: 6
                        radius: 3
                        color: Theme.floatAccent
                        Rectangle {
                            anchors.centerIn: parent
                            width: 14
                            height: 14
                            radius: 7
                            color: card.tint(Theme.floatAccent, 0.22)
                            z: -1
                        }
                    }
                    FloatingLabel {
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.widget.headLabel
                        color: card.tint(Theme.floatText, 0.78)
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.floatingLabel
                        font.weight: Font.DemiBold
                        font.letterSpacing: 1.8
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5
                    FloatingButton {
                        objectName: "floatingOpacityButton"
                        glyph: "◐"
                        iconSize: 12
                        tip: "透明度"
                        highlighted: card.widget.opacityOpen
                        onClicked: card.widget.toggleOpacityPopover()
                    }
                    FloatingButton {
                        objectName: "floatingSizeButton"
                        iconName: "chevron"
                        tip: "窗口尺寸"
                        highlighted: card.widget.sizeOpen
                        onClicked: card.widget.toggleSizePopover()
                    }
                    FloatingButton {
                        objectName: "floatingFallbackClose"
                        iconName: "close"
                        tip: "关闭悬浮窗"
                        onClicked: card.widget.close()
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: card.tint(Theme.floatText, 0.10)
                }
            }

            // Opacity popover.
            Item {
                id: opacityPopover
                objectName: "floatingOpacityPopover"
                visible: card.widget.opacityOpen
                width: parent.width
                height: visible ? 44 : 0
                FloatingLabel {
                    id: opacityLabel
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.widget.opacityText
                    color: card.tint(Theme.floatText, 0.7)
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.floatingLabel
                }
                FloatingSlider {
                    objectName: "floatingOpacitySlider"
                    anchors.left: opacityLabel.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    from: 35
                    to: 100
                    stepSize: 1
                    value: card.widget.opacityPercent
                    accessibleName: "透明度"
                    onMoved: card.widget.opacityPercent = Math.round(value)
                }
            }

            Item {
                width: parent.width
                height: card.compact ? 0 : 8
            }

            // Day row.
            Item {
                objectName: "floatingDayRow"
                visible: card.widget.dayRowShown
                width: parent.width
                height: visible ? 30 : 0
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    FloatingLabel {
                        anchors.baseline: today.baseline
                        text: card.root.dateLabel
                        color: card.tint(Theme.floatText, 0.6)
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.floatingLabel
                    }
                    FloatingLabel {
                        id: today
                        text: "今天"
                        color: Theme.floatText
                        font.family: Theme.headingFontFamily
                        font.pixelSize: Theme.floatingTask + 2
                        font.weight: Font.Bold
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5
                    IconPainter {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "weather"
                        width: 13
                        height: 13
                        color: Theme.floatAccent
                    }
                    FloatingLabel {
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.root.weatherLabel
                        color: card.tint(Theme.floatText, 0.6)
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.floatingMeta
                    }
                }
            }

            FloatingTimerStrip {
                objectName: "floatingTimerStrip"
                x: card.compact ? 6 : 12
                width: parent.width - 2 * x
                timer: card.timer
                compact: card.compact
                height: card.compact ? Math.max(42, inner.height - 41) : implicitHeight
            }

            // The to-do section.
            T.AbstractButton {
                id: listToggle
                Accessible.onPressAction: listToggle.clicked()
                objectName: "floatingListToggle"
                visible: card.widget.todosShown
                x: 12
                width: parent.width - 24
                height: visible ? 36 : 0
                hoverEnabled: true
                focusPolicy: Qt.TabFocus
                Accessible.role: Accessible.Button
                Accessible.name: "全部待办"
                Accessible.description: card.widget.openCountText
                Accessible.checkable: true
                Accessible.checked: card.widget.listExpanded
                onClicked: card.widget.toggleList()
                topInset: 6
                background: Rectangle {
                    radius: 9
                    color: listToggle.hovered || listToggle.visualFocus ? card.tint(Theme.floatText, 0.06) : "transparent"
                }
                contentItem: Item {
                    Row {
                        anchors.left: parent.left
                        anchors.leftMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 7
                        IconPainter {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "check"
                            width: 13
                            height: 13
                            color: Theme.floatAccent
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "全部待办"
                            color: Theme.floatText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.floatingLabel
                            font.weight: Font.DemiBold
                        }
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.widget.openCountText
                            color: card.tint(Theme.floatText, 0.5)
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.floatingMeta
                        }
                        IconPainter {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron"
                            width: 12
                            height: 12
                            color: card.tint(Theme.floatText, 0.6)
                            rotation: card.widget.listExpanded ? 90 : 0
                            Behavior on rotation { NumberAnimation { duration: 160 } }
                        }
                    }
                }
            }

            Item {
                id: listArea
                visible: card.widget.todosShown && card.widget.listExpanded
                x: 12
                width: parent.width - 24
                // The opacity popover takes its room from the list, so the
                // music and the footer stay in the window.
                height: visible ? Math.min(Math.max(card.widget.listMaxHeight - opacityPopover.height,
                                                    card.widget.rowHeight),
                                           Math.max(list.contentHeight, card.widget.rowHeight)) : 0
                FloatingTodoList {
                    id: list
                    objectName: "floatingTodoList"
                    anchors.fill: parent
                    widget: card.widget
                    delegate: FloatingTodoRow {}
                }
                FloatingLabel {
                    visible: list.count === 0
                    anchors.centerIn: parent
                    text: "还没有待办事项"
                    color: card.tint(Theme.floatText, 0.45)
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.floatingTask
                }
            }

            // The music controls of the root's player.
            ShellSlot {
                id: music
                objectName: "floatingMusicSlot"
                visible: card.widget.musicShown
                active: defined && card.widget.musicShown
                width: parent.width
                height: visible && filled ? implicitHeight : 0
                slotId: "slot:floating-music"
                root: card.root
            }

            Item {
                objectName: "floatingFooter"
                visible: card.widget.footerShown
                width: parent.width
                height: visible ? 30 : 0
                Rectangle {
                    x: 14
                    width: parent.width - 28
                    height: 1
                    color: card.tint(Theme.floatText, 0.08)
                }
                FloatingLabel {
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.widget.opacityText
                    color: card.tint(Theme.floatText, 0.45)
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.floatingMeta
                }
                FloatingLabel {
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    text: "始终置顶 · 拖动标题栏"
                    color: card.tint(Theme.floatText, 0.45)
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.floatingMeta
                }
            }
        }

        // Size popover: under the head, at the right.
        Rectangle {
            objectName: "floatingSizePopover"
            visible: card.widget.sizeOpen
            z: 3
            anchors.right: parent.right
            anchors.rightMargin: 10
            y: 41 + 4
            width: 154
            height: presetColumn.implicitHeight + 12
            radius: 12
            color: Qt.rgba(Theme.floatPanelB.r, Theme.floatPanelB.g, Theme.floatPanelB.b, 0.98)
            border.width: 1
            border.color: card.tint(Theme.floatText, 0.14)
            Column {
                id: presetColumn
                x: 6
                y: 6
                width: parent.width - 12
                spacing: 2
                FloatingPresetButton {
                    width: presetColumn.width
                    widget: card.widget
                    preset: 0
                }
                FloatingPresetButton {
                    width: presetColumn.width
                    widget: card.widget
                    preset: 1
                }
                FloatingPresetButton {
                    width: presetColumn.width
                    widget: card.widget
                    preset: 2
                }
            }
        }

        // The detail panel floats over the list.
        FloatingDetail {
            id: detailPanel
            objectName: "floatingDetail"
            visible: card.widget.detailShown && !card.compact
            z: 2
            widget: card.widget
            x: 10
            width: parent.width - 20
            y: card.widget.detailTop >= 0 ? card.widget.detailTop : listToggle.y
            height: card.widget.detailMaxHeight > 0
                    ? Math.min(implicitHeight, card.widget.detailMaxHeight)
                    : Math.min(implicitHeight, Math.max(card.widget.detailMinHeight, inner.height - y - 10))
        }
    }
}
