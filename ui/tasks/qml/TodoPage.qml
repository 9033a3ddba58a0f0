import QtQuick
import QtQuick.Layouts
import Lunobe.Core

// The to-do page: the list or the timeline beside the focus card. All texts,
// filters and groups come from the page model (root.part("todoPage")).
Item {
    id: page
    property var root
    readonly property var model: root ? root.part("todoPage") : null
    readonly property var timer: root ? root.part("focus") : null

    // The window's width decides the narrow layout, not the page's own.
    readonly property real windowWidth: Window.width > 0 ? Window.width : width + 52
    readonly property bool narrow: windowWidth <= 900
    readonly property bool touch: narrow
    readonly property real gap: 20
    readonly property real rightWidth: narrow ? width : Math.max(290, Math.round((width - gap) * 0.66 / 2.16))
    readonly property real listWidth: narrow ? width : Math.max(0, width - gap - rightWidth)

    implicitHeight: narrow ? listColumn.implicitHeight + gap + rightColumn.implicitHeight
                           : Math.max(listColumn.implicitHeight, rightColumn.implicitHeight)

    Component.onCompleted: if (model) model.open()
    Component.onDestruction: if (model) model.close()

    component Caption: Text {
        color: Theme.faint
        font.family: Theme.fontFamily
        font.pixelSize: 9
        font.weight: Font.Bold
        font.letterSpacing: 1.8
    }

    // The list column.
    ColumnLayout {
        id: listColumn
        objectName: "todoListColumn"
        width: page.listWidth
        spacing: 18

        // Heading: caption and the line of this showing; the two actions.
        GridLayout {
            Layout.fillWidth: true
            columns: page.listWidth < 520 ? 1 : 2
            columnSpacing: 16
            rowSpacing: 14

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Caption { text: "FOCUS LIST" }
                Text {
                    objectName: "todoHeadingLine"
                    Layout.fillWidth: true
                    text: page.model ? page.model.headingLine : ""
                    color: Theme.text
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.family: Theme.headingFontFamily
                    font.pixelSize: page.narrow ? 22 : 26
                    font.weight: Font.Bold
                    font.letterSpacing: 0.4
                    lineHeight: 1.08
                }
            }
            Row {
                Layout.alignment: Qt.AlignVCenter | (page.listWidth < 520 ? Qt.AlignLeft : Qt.AlignRight)
                spacing: 8
                TodoButton {
                    objectName: "openFloatingButton"
                    visible: !page.narrow
                    text: "打开悬浮窗"
                    iconName: "expand"
                    kind: "secondary"
                    onClicked: page.model.openFloating()
                }
                TodoButton {
                    objectName: "newTodoButton"
                    text: "新建待办"
                    iconName: "plus"
                    kind: "primary"
                    touch: page.touch
                    onClicked: page.model.openNew()
                }
            }
        }

        // View row: the layout switch and its caption.
        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            TodoSegments {
                objectName: "layoutSwitch"
                options: [{ value: "list", label: "清单" }, { value: "timeline", label: "时间轴" }]
                current: page.model ? page.model.layout : "list"
                touch: page.touch
                onPicked: (value) => page.model.layout = value
            }
            Text {
                objectName: "viewCaption"
                Layout.fillWidth: true
                visible: !page.narrow
                text: page.model ? page.model.viewCaption : ""
                color: Theme.muted
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }

        // List layout.
        ColumnLayout {
            objectName: "todoListLayout"
            visible: page.model ? page.model.layout === "list" : true
            Layout.fillWidth: true
            spacing: 10

            // Filters and the overall progress.
            GridLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: 6
                columns: page.narrow ? 1 : 2
                columnSpacing: 18
                rowSpacing: 14

                Flickable {
                    id: filterScroll
                    objectName: "filterScroll"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    Layout.preferredWidth: filterRow.implicitWidth
                    Layout.alignment: Qt.AlignVCenter
                    implicitHeight: filterRow.implicitHeight
                    contentWidth: filterRow.implicitWidth
                    contentHeight: height
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    interactive: contentWidth > width
                    clip: interactive
                    Row {
                        id: filterRow
                        spacing: 6
                        Repeater {
                            model: page.model ? page.model.filters : []
                            delegate: TodoFilterButton {
                                required property var modelData
                                text: modelData.label
                                active: modelData.active
                                touch: page.touch
                                onClicked: page.model.filter = modelData.id
                            }
                        }
                    }
                }

                ColumnLayout {
                    objectName: "progressBlock"
                    Layout.fillWidth: page.narrow
                    Layout.preferredWidth: page.narrow ? -1 : 176
                    Layout.minimumWidth: page.narrow ? 0 : 150
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 6
                    Row {
                        Layout.alignment: page.narrow ? Qt.AlignLeft : Qt.AlignRight
                        spacing: 8
                        TabularFigures {
                            id: progressFigure
                            objectName: "progressText"
                            text: page.model ? page.model.progressText : "0%"
                            color: Theme.text
                            pixelSize: 28
                            weight: Font.Bold
                            family: Theme.headingFontFamily
                        }
                        Text {
                            anchors.bottom: progressFigure.bottom
                            anchors.bottomMargin: 5
                            text: "总体进度"
                            color: Theme.muted
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                        }
                    }
                    Rectangle {
                        objectName: "progressBar"
                        Layout.fillWidth: true
                        implicitHeight: 4
                        radius: 2
                        color: Theme.line
                        Rectangle {
                            width: parent.width * Math.min(100, Math.max(0, page.model ? page.model.progress : 0)) / 100
                            height: parent.height
                            radius: 2
                            visible: width > 0
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: Theme.accent }
                                GradientStop { position: 1; color: Theme.accentBright }
                            }
                        }
                    }
                }
            }

            Repeater {
                model: page.model ? page.model.cards : []
                delegate: TodoCard {
                    required property var modelData
                    Layout.fillWidth: true
                    item: modelData
                    touch: page.touch
                    onToggled: page.model.toggleCompleted(modelData.id)
                    onEditRequested: page.model.openEdit(modelData.id)
                    onRemoveRequested: page.model.remove(modelData.id)
                }
            }
            TodoEmptyState {
                objectName: "listEmpty"
                Layout.fillWidth: true
                visible: page.model ? page.model.cards.length === 0 : false
                heading: "这里暂时是空的"
                note: "给今天留一点呼吸的空间。"
            }
        }

        // Timeline layout.
        ColumnLayout {
            objectName: "todoTimelineLayout"
            visible: page.model ? page.model.layout === "timeline" : false
            Layout.fillWidth: true
            spacing: 18

            RowLayout {
                Layout.fillWidth: true
                spacing: page.narrow ? 8 : 12
                Repeater {
                    model: page.model ? [
                        { caption: "需要关注", value: page.model.attentionCount, note: "已过计划或跟进时间" },
                        { caption: "等待反馈", value: page.model.waitingCount, note: "持续追踪中的事务" },
                        { caption: "未设跟进", value: page.model.unscheduledCount, note: "建议补上下一次确认时间" }
                    ] : []
                    delegate: Rectangle {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.fillHeight: true
                        implicitHeight: tile.implicitHeight + 32
                        radius: Theme.radius
                        color: Theme.surface
                        border.width: 1
                        border.color: Theme.line
                        ColumnLayout {
                            id: tile
                            x: 16
                            y: 16
                            width: parent.width - 32
                            spacing: 3
                            Text {
                                Layout.fillWidth: true
                                text: modelData.caption
                                color: Theme.muted
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                            }
                            TabularFigures {
                                text: String(modelData.value)
                                color: Theme.text
                                pixelSize: 30
                                weight: Font.Bold
                                family: Theme.headingFontFamily
                            }
                            Text {
                                Layout.fillWidth: true
                                text: modelData.note
                                color: Theme.faint
                                wrapMode: Text.Wrap
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                            }
                        }
                    }
                }
            }

            // The groups hang on one thin line, a ringed dot at each heading.
            Column {
                objectName: "timelineGroups"
                Layout.fillWidth: true
                spacing: 0
                Repeater {
                    id: groupRepeater
                    model: page.model ? page.model.groups : []
                    delegate: Item {
                        id: group
                        required property var modelData
                        required property int index
                        readonly property bool last: index === groupRepeater.count - 1
                        readonly property color tone: modelData.key === "overdue" ? "#df8891" : Theme.accentBright
                        readonly property real rail: 7.5
                        width: parent.width
                        height: groupColumn.implicitHeight + (last ? 0 : 22)

                        Rectangle {
                            x: group.rail - 0.5
                            y: 11
                            width: 1
                            height: group.last ? groupColumn.implicitHeight - 11 - 20 : parent.height - 11
                            visible: height > 0
                            color: Theme.lineStrong
                        }
                        Rectangle {
                            objectName: "timelineDot"
                            x: group.rail - width / 2
                            y: 11 - height / 2
                            width: 15
                            height: 15
                            radius: 7.5
                            color: Theme.bg
                            border.width: 2
                            border.color: Qt.rgba(group.tone.r, group.tone.g, group.tone.b, 0.55)
                            Rectangle {
                                anchors.centerIn: parent
                                width: 5
                                height: 5
                                radius: 2.5
                                color: group.tone
                            }
                        }

                        ColumnLayout {
                            id: groupColumn
                            x: 28
                            width: parent.width - 28
                            spacing: 10
                            Row {
                                Layout.preferredHeight: 22
                                spacing: 8
                                Text {
                                    id: groupLabel
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: group.modelData.label
                                    color: group.modelData.key === "overdue" ? "#df8891" : Theme.text
                                    font.family: Theme.headingFontFamily
                                    font.pixelSize: 14
                                    font.weight: Font.Bold
                                }
                                Text {
                                    anchors.baseline: groupLabel.baseline
                                    text: group.modelData.countText
                                    color: Theme.faint
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 11
                                }
                            }
                            Repeater {
                                model: group.modelData.entries
                                delegate: TodoTimelineEntry {
                                    required property var modelData
                                    Layout.fillWidth: true
                                    item: modelData
                                    touch: page.touch
                                    timeColumn: page.narrow ? 37 : 48
                                    onAction: (name) => page.model.entryAction(modelData.id, name)
                                }
                            }
                        }
                    }
                }
            }

            TodoEmptyState {
                objectName: "timelineEmpty"
                Layout.fillWidth: true
                visible: page.model ? page.model.groups.length === 0 : false
                heading: "时间轴已经清空"
                note: "接下来的事都已安排妥当。"
            }
        }
    }

    // The right column: focus card, focus figures, floating-window card.
    ColumnLayout {
        id: rightColumn
        objectName: "todoRightColumn"
        x: page.narrow ? 0 : page.listWidth + page.gap
        y: page.narrow ? listColumn.implicitHeight + page.gap : 0
        width: page.rightWidth
        spacing: 14

        FocusCard {
            Layout.fillWidth: true
            timer: page.timer
            touch: page.touch
        }

        Rectangle {
            objectName: "floatingCard"
            visible: !page.narrow
            Layout.fillWidth: true
            implicitHeight: floatRow.implicitHeight + 36
            radius: Theme.radius
            color: Theme.surface
            border.width: 1
            border.color: Theme.line
            RowLayout {
                id: floatRow
                x: 18
                y: 18
                width: parent.width - 36
                spacing: 13
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 38
                    implicitHeight: 38
                    radius: 11
                    color: Theme.accentSoft
                    Icon {
                        anchors.centerIn: parent
                        name: "expand"
                        size: 20
                        color: Theme.accentBright
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        Layout.fillWidth: true
                        text: "透明悬浮待办"
                        color: Theme.text
                        elide: Text.ElideRight
                        font.family: Theme.headingFontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "打开其他软件时也能控制计时与完成待办。"
                        color: Theme.muted
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
                TodoButton {
                    objectName: "floatingCardOpen"
                    Layout.alignment: Qt.AlignVCenter
                    kind: "text"
                    text: "打开"
                    onClicked: page.model.openFloating()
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
        form: page.model.form
        confirmLabel: page.model ? page.model.dialogSubmitLabel : ""
        onSubmitted: (values) => page.model.submit(values)
        onClosed: page.model.cancelDialog()
    }
}
