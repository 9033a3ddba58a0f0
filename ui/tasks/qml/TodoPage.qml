import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lunobe.Core

// The to-do page: the list or the timeline beside the focus card. All texts,
// filters and groups come from the page model (root.part("todoPage")).
Item {
    id: page
    property var root
    readonly property var model: root ? root.part("todoPage") : null
    readonly property var timer: root ? root.part("focus") : null
    readonly property bool narrow: width <= 900

    implicitHeight: columns.implicitHeight
    Component.onCompleted: if (model) model.open()
    Component.onDestruction: if (model) model.close()

    component PlainButton: Button {
        id: b
        property string iconName
        property bool primary: false
        implicitHeight: page.narrow ? 42 : 36
        leftPadding: 14
        rightPadding: 14
        Accessible.name: text
        contentItem: Row {
            spacing: 6
            Icon {
                visible: b.iconName !== ""
                name: b.iconName
                size: 15
                color: b.primary ? "#ffffff" : Theme.text
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: b.text
                color: b.primary ? "#ffffff" : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        background: Rectangle {
            radius: 10
            color: b.primary ? Theme.accent : Theme.surfaceRaised
            border.width: b.primary ? 0 : 1
            border.color: Theme.line
            opacity: b.down ? 0.85 : 1
        }
    }

    component IconButton: Button {
        id: ib
        property string iconName
        property string tip
        implicitWidth: page.narrow ? 40 : 30
        implicitHeight: implicitWidth
        Accessible.name: tip
        ToolTip.visible: hovered && tip !== ""
        ToolTip.text: tip
        contentItem: Item { Icon { anchors.centerIn: parent; name: ib.iconName; size: 15; color: ib.hovered ? Theme.text : Theme.muted } }
        background: Rectangle { radius: 8; color: ib.hovered ? Theme.surfaceRaised : "transparent" }
    }

    component EmptyState: Column {
        property string heading
        property string note
        spacing: 6
        topPadding: 30
        bottomPadding: 30
        Icon { name: "check"; size: 28; color: Theme.faint; anchors.horizontalCenter: parent.horizontalCenter }
        Text { text: parent.heading; color: Theme.text; font.family: Theme.fontFamily; font.pixelSize: 14; anchors.horizontalCenter: parent.horizontalCenter }
        Text { text: parent.note; color: Theme.muted; font.family: Theme.fontFamily; font.pixelSize: Theme.readableSmallText + 1; anchors.horizontalCenter: parent.horizontalCenter }
    }

    GridLayout {
        id: columns
        width: parent.width
        columns: page.narrow ? 1 : 2
        columnSpacing: 20
        rowSpacing: 20

        // The list column.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 150
            Layout.alignment: Qt.AlignTop
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text { text: "FOCUS LIST"; color: Theme.faint; font.family: Theme.fontFamily; font.pixelSize: 9; font.letterSpacing: 2 }
                    Text {
                        Layout.fillWidth: true
                        text: page.model ? page.model.headingLine : ""
                        color: Theme.text
                        wrapMode: Text.Wrap
                        font.family: Theme.headingFontFamily
                        font.pixelSize: 22
                        font.weight: Font.DemiBold
                    }
                }
                PlainButton {
                    visible: !page.narrow
                    text: "打开悬浮窗"
                    iconName: "expand"
                    onClicked: page.model.openFloating()
                }
                PlainButton {
                    objectName: "newTodoButton"
                    text: "新建待办"
                    iconName: "plus"
                    primary: true
                    onClicked: page.model.openNew()
                }
            }

            RowLayout {
                spacing: 12
                Row {
                    Repeater {
                        model: [{ id: "list", label: "清单" }, { id: "timeline", label: "时间轴" }]
                        delegate: Button {
                            required property var modelData
                            readonly property bool current: page.model && page.model.layout === modelData.id
                            implicitWidth: 64
                            implicitHeight: 30
                            text: modelData.label
                            Accessible.name: text
                            onClicked: page.model.layout = modelData.id
                            contentItem: Text {
                                text: parent.text
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                color: parent.current ? "#ffffff" : Theme.muted
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                            }
                            background: Rectangle { radius: 8; color: parent.current ? Theme.accent : Theme.surfaceRaised }
                        }
                    }
                }
                Text {
                    visible: !page.narrow
                    text: page.model ? page.model.viewCaption : ""
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.readableSmallText + 1
                }
            }

            // List layout.
            ColumnLayout {
                visible: page.model && page.model.layout === "list"
                Layout.fillWidth: true
                spacing: 12

                GridLayout {
                    Layout.fillWidth: true
                    columns: page.narrow ? 1 : 2
                    Flickable {
                        Layout.fillWidth: true
                        implicitHeight: filterRow.implicitHeight
                        contentWidth: filterRow.implicitWidth
                        clip: true
                        interactive: contentWidth > width
                        Row {
                            id: filterRow
                            spacing: 6
                            Repeater {
                                model: page.model ? page.model.filters : []
                                delegate: Button {
                                    required property var modelData
                                    implicitHeight: 32
                                    text: modelData.label
                                    Accessible.name: text
                                    onClicked: page.model.filter = modelData.id
                                    contentItem: Text {
                                        text: parent.text
                                        color: parent.modelData.active ? Theme.text : Theme.muted
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 12
                                        verticalAlignment: Text.AlignVCenter
                                    }
                                    background: Rectangle {
                                        radius: 8
                                        color: parent.modelData.active ? Theme.accentSoft : "transparent"
                                        border.width: 1
                                        border.color: parent.modelData.active ? Theme.accent : Theme.line
                                    }
                                }
                            }
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: page.narrow
                        Layout.preferredWidth: 150
                        spacing: 4
                        RowLayout {
                            Text {
                                objectName: "progressText"
                                text: page.model ? page.model.progressText : "0%"
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 24
                                font.weight: Font.DemiBold
                            }
                            Text { text: "总体进度"; color: Theme.muted; font.family: Theme.fontFamily; font.pixelSize: Theme.readableSmallText }
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: 3
                            radius: 2
                            color: Theme.line
                            Rectangle {
                                width: parent.width * (page.model ? page.model.progress : 0) / 100
                                height: parent.height
                                radius: 2
                                color: Theme.accentBright
                            }
                        }
                    }
                }

                Repeater {
                    model: page.model ? page.model.cards : []
                    delegate: Rectangle {
                        id: cardItem
                        required property var modelData
                        Layout.fillWidth: true
                        implicitHeight: cardRow.implicitHeight + (page.narrow ? 32 : 26)
                        radius: Theme.radius
                        color: Theme.surface
                        border.width: 1
                        border.color: Theme.line
                        opacity: modelData.completed ? 0.55 : 1

                        RowLayout {
                            id: cardRow
                            anchors.fill: parent
                            anchors.margins: page.narrow ? 16 : 13
                            spacing: 12
                            Rectangle {
                                Layout.alignment: Qt.AlignTop
                                implicitWidth: 21
                                implicitHeight: 21
                                radius: 6
                                color: cardItem.modelData.completed ? Theme.accent : "transparent"
                                border.width: cardItem.modelData.completed ? 0 : 1.5
                                border.color: Theme.lineStrong
                                Accessible.role: Accessible.CheckBox
                                Accessible.name: "切换完成状态"
                                Accessible.checked: cardItem.modelData.completed
                                Icon { anchors.centerIn: parent; name: "check"; size: 14; color: "#ffffff"; visible: cardItem.modelData.completed }
                                TapHandler { onTapped: page.model.toggleCompleted(cardItem.modelData.id) }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 5
                                Text {
                                    Layout.fillWidth: true
                                    text: cardItem.modelData.title
                                    color: Theme.text
                                    elide: Text.ElideRight
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: cardItem.modelData.description
                                    color: Theme.muted
                                    wrapMode: Text.Wrap
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.readableSmallText + 1
                                }
                                Flow {
                                    Layout.fillWidth: true
                                    spacing: 8
                                    Repeater {
                                        model: cardItem.modelData.chips
                                        delegate: TaskChip {
                                            required property var modelData
                                            text: modelData.text
                                            tone: modelData.tone
                                        }
                                    }
                                }
                            }
                            IconButton {
                                Layout.alignment: Qt.AlignTop
                                iconName: "edit"
                                tip: "修改"
                                onClicked: page.model.openEdit(cardItem.modelData.id)
                            }
                            IconButton {
                                Layout.alignment: Qt.AlignTop
                                iconName: "trash"
                                tip: "删除"
                                onClicked: page.model.remove(cardItem.modelData.id)
                            }
                        }
                    }
                }
                EmptyState {
                    Layout.alignment: Qt.AlignHCenter
                    visible: page.model && page.model.cards.length === 0
                    heading: "这里暂时是空的"
                    note: "给今天留一点呼吸的空间。"
                }
            }

            // Timeline layout.
            ColumnLayout {
                visible: page.model && page.model.layout === "timeline"
                Layout.fillWidth: true
                spacing: 14

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    Repeater {
                        model: page.model ? [
                            { caption: "需要关注", value: page.model.attentionCount, note: "已过计划或跟进时间" },
                            { caption: "等待反馈", value: page.model.waitingCount, note: "持续追踪中的事务" },
                            { caption: "未设跟进", value: page.model.unscheduledCount, note: "建议补上下一次确认时间" }
                        ] : []
                        delegate: Rectangle {
                            required property var modelData
                            Layout.fillWidth: true
                            implicitHeight: tile.implicitHeight + 28
                            radius: Theme.radius
                            color: Theme.surface
                            border.width: 1
                            border.color: Theme.line
                            Column {
                                id: tile
                                anchors.fill: parent
                                anchors.margins: 14
                                spacing: 4
                                Text { text: modelData.caption; color: Theme.muted; font.family: Theme.fontFamily; font.pixelSize: Theme.readableSmallText }
                                Text { text: modelData.value; color: Theme.text; font.family: Theme.fontFamily; font.pixelSize: 26; font.weight: Font.DemiBold }
                                Text { width: parent.width; text: modelData.note; color: Theme.faint; wrapMode: Text.Wrap; font.family: Theme.fontFamily; font.pixelSize: Theme.readableSmallText }
                            }
                        }
                    }
                }

                Repeater {
                    model: page.model ? page.model.groups : []
                    delegate: Item {
                        id: group
                        required property var modelData
                        Layout.fillWidth: true
                        implicitHeight: groupColumn.implicitHeight + 8
                        Rectangle { x: 6; y: 10; width: 1; height: parent.height - 4; color: Theme.line }
                        Rectangle {
                            x: 1; y: 4; width: 11; height: 11; radius: 6
                            color: Theme.bg
                            border.width: 2
                            border.color: group.modelData.key === "overdue" ? "#df8891" : Theme.accentBright
                        }
                        ColumnLayout {
                            id: groupColumn
                            x: 24
                            width: parent.width - 24
                            spacing: 8
                            Row {
                                spacing: 8
                                Text { text: group.modelData.label; color: Theme.text; font.family: Theme.fontFamily; font.pixelSize: 13; font.weight: Font.DemiBold }
                                Text { text: group.modelData.countText; color: Theme.faint; font.family: Theme.fontFamily; font.pixelSize: Theme.readableSmallText; anchors.baseline: parent.children[0].baseline }
                            }
                            Repeater {
                                model: group.modelData.entries
                                delegate: Rectangle {
                                    id: entry
                                    required property var modelData
                                    Layout.fillWidth: true
                                    implicitHeight: entryRow.implicitHeight + 24
                                    radius: Theme.radius
                                    color: Theme.surface
                                    border.width: 1
                                    border.color: Theme.line
                                    RowLayout {
                                        id: entryRow
                                        anchors.fill: parent
                                        anchors.margins: 12
                                        spacing: 10
                                        Text {
                                            Layout.alignment: Qt.AlignTop
                                            Layout.preferredWidth: page.narrow ? 37 : 48
                                            text: entry.modelData.timeText
                                            color: Theme.accentBright
                                            font.family: Theme.fontFamily
                                            font.pixelSize: 13
                                            font.weight: Font.DemiBold
                                        }
                                        ColumnLayout {
                                            Layout.fillWidth: true
                                            spacing: 5
                                            RowLayout {
                                                spacing: 8
                                                TaskChip { text: entry.modelData.badge; tone: entry.modelData.badgeTone }
                                                Text { Layout.fillWidth: true; text: entry.modelData.title; color: Theme.text; elide: Text.ElideRight; font.family: Theme.fontFamily; font.pixelSize: 14 }
                                            }
                                            Text { Layout.fillWidth: true; text: entry.modelData.line; color: Theme.muted; wrapMode: Text.Wrap; font.family: Theme.fontFamily; font.pixelSize: Theme.readableSmallText + 1 }
                                            Text {
                                                visible: entry.modelData.overdueLine !== ""
                                                text: entry.modelData.overdueLine
                                                color: "#df8891"
                                                font.family: Theme.fontFamily
                                                font.pixelSize: Theme.readableSmallText
                                            }
                                            Flow {
                                                Layout.fillWidth: true
                                                spacing: 6
                                                Repeater {
                                                    model: entry.modelData.actions
                                                    delegate: PlainButton {
                                                        required property var modelData
                                                        implicitHeight: page.narrow ? 38 : 28
                                                        text: modelData.label
                                                        onClicked: page.model.entryAction(entry.modelData.id, modelData.action)
                                                    }
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
                EmptyState {
                    Layout.alignment: Qt.AlignHCenter
                    visible: page.model && page.model.groups.length === 0
                    heading: "时间轴已经清空"
                    note: "接下来的事都已安排妥当。"
                }
            }
        }

        // The right column.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 66
            Layout.minimumWidth: page.narrow ? 0 : 290
            Layout.alignment: Qt.AlignTop
            spacing: 14

            FocusCard {
                Layout.fillWidth: true
                timer: page.timer
            }

            Rectangle {
                visible: !page.narrow
                Layout.fillWidth: true
                implicitHeight: floatRow.implicitHeight + 32
                radius: Theme.radius
                color: Theme.surface
                border.width: 1
                border.color: Theme.line
                RowLayout {
                    id: floatRow
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 12
                    Icon { Layout.alignment: Qt.AlignTop; name: "expand"; size: 20; color: Theme.accentBright }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        Text { text: "透明悬浮待办"; color: Theme.text; font.family: Theme.fontFamily; font.pixelSize: 14 }
                        Text { Layout.fillWidth: true; text: "打开其他软件时也能控制计时与完成待办。"; color: Theme.muted; wrapMode: Text.Wrap; font.family: Theme.fontFamily; font.pixelSize: Theme.readableSmallText }
                    }
                    Button {
                        text: "打开"
                        Accessible.name: text
                        onClicked: page.model.openFloating()
                        contentItem: Text { text: parent.text; color: Theme.accentBright; font.family: Theme.fontFamily; font.pixelSize: 13 }
                        background: Item {}
                    }
                }
            }
        }
    }

    FormDialog {
        id: dialog
        objectName: "todoDialog"
        visible: page.model ? page.model.dialogOpen : false
        title: page.model ? page.model.dialogTitle : ""
        description: page.model ? page.model.dialogDescription : ""
        fields: page.model ? page.model.dialogFields : []
        confirmLabel: page.model ? page.model.dialogSubmitLabel : ""
        onSubmitted: (values) => page.model.submit(values)
        onClosed: page.model.cancelDialog()
    }
}
