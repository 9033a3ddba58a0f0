import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Knowledge

// The whiteboard page: the boards list beside the canvas page (the list as
// a strip above it in the narrow layout), the empty state, and the text and
// delete dialogs. Every rule and text assembled from values is the model's.
Item {
    id: page
    required property BoardPageModel model

    // The window's width decides the layout, not the page's own.
    readonly property real windowWidth: Window.width > 0 ? Window.width : width + 52
    readonly property bool narrow: windowWidth <= WindowLayout.narrowWidth
    readonly property real listWidth: windowWidth <= 1220 ? 210 : 238
    readonly property real gap: 14
    readonly property real stripHeight: 158
    readonly property real narrowCanvasHeight: 620
    readonly property Item canvas: boardCanvas
    readonly property Item textDialog: textDialogItem
    readonly property Item deleteDialog: deleteDialogItem

    Component.onCompleted: model.open()
    Component.onDestruction: model.close()

    Flickable {
        id: scroller
        objectName: "boardScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: page.model.empty ? height
                     : page.narrow ? page.stripHeight + page.gap + page.narrowCanvasHeight
                     : Math.max(height, 630)
        interactive: contentHeight > height + 0.5
        boundsBehavior: Flickable.StopAtBounds

        // No boards at all.
        BoardPanel {
            objectName: "boardEmptyState"
            visible: page.model.empty
            anchors.fill: parent
            Column {
                anchors.centerIn: parent
                spacing: 16
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "还没有白板"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    color: Theme.text
                    font.family: Theme.headingFontFamily
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
                BoardButton {
                    objectName: "createFirstBoardButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    kind: "primary"
                    iconName: "plus"
                    text: "创建白板"
                    onClicked: page.model.createFirstBoard()
                }
            }
        }

        // The boards.
        BoardPanel {
            id: listPanel
            objectName: "boardListPanel"
            visible: !page.model.empty
            width: page.narrow ? scroller.width : page.listWidth
            height: page.narrow ? page.stripHeight : scroller.contentHeight

            Item {
                id: listHead
                x: 16
                y: 14
                width: parent.width - 32
                height: 44
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    BoardCaption { text: "WHITEBOARDS" }
                    Text {
                        text: "我的白板"
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        color: Theme.text
                        font.family: Theme.headingFontFamily
                        font.pixelSize: 17
                        font.weight: Font.Bold
                    }
                }
                BoardIconButton {
                    objectName: "newBoardButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "plus"
                    tip: "新白板"
                    onClicked: page.model.newBoard()
                }
            }

            ListView {
                id: boardList
                objectName: "boardList"
                x: 8
                anchors.top: listHead.bottom
                anchors.topMargin: 8
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                width: parent.width - 16
                clip: true
                orientation: page.narrow ? ListView.Horizontal : ListView.Vertical
                spacing: 4
                boundsBehavior: Flickable.StopAtBounds
                model: page.model.boards
                currentIndex: page.model.currentRow
                Accessible.role: Accessible.List
                Accessible.name: "我的白板"
                delegate: BoardListItem {
                    id: boardRow
                    width: page.narrow ? 230 : ListView.view.width
                    onClicked: page.model.chooseBoard(boardRow.index)
                    onCopyRequested: page.model.copyBoard(boardRow.index)
                    onDeleteRequested: page.model.askDelete(boardRow.index)
                }
            }
        }

        // The canvas page.
        BoardPanel {
            id: canvasPage
            objectName: "boardCanvasPage"
            visible: !page.model.empty
            x: page.narrow ? 0 : page.listWidth + page.gap
            y: page.narrow ? page.stripHeight + page.gap : 0
            width: page.narrow ? scroller.width : scroller.width - x
            height: page.narrow ? page.narrowCanvasHeight : scroller.contentHeight
            clip: true

            Item {
                id: head
                width: parent.width
                height: 65
                Column {
                    x: 18
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 36 - headActions.width
                    spacing: 3
                    BoardCaption { text: "OBJECT CANVAS" }
                    T.TextField {
                        id: titleField
                        objectName: "boardTitleField"
                        width: parent.width
                        height: 26
                        verticalAlignment: TextInput.AlignVCenter
                        text: page.model.title
                        color: Theme.text
                        selectionColor: Theme.accent
                        selectedTextColor: "#ffffff"
                        font.family: Theme.headingFontFamily
                        font.pixelSize: 18
                        font.weight: Font.Bold
                        padding: 0
                        background: null
                        Accessible.name: text
                        onTextEdited: page.model.renameBoard(text)
                    }
                }
                Row {
                    id: headActions
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: badge.implicitWidth + 20
                        height: 24
                        radius: 12
                        color: Qt.rgba(Theme.mint.r, Theme.mint.g, Theme.mint.b, 0.12)
                        border.width: 1
                        border.color: Qt.rgba(Theme.mint.r, Theme.mint.g, Theme.mint.b, 0.3)
                        Text {
                            id: badge
                            anchors.centerIn: parent
                            text: "自动保存"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            color: Theme.mint
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                        }
                    }
                    BoardButton {
                        objectName: "exportPngButton"
                        anchors.verticalCenter: parent.verticalCenter
                        kind: "text"
                        compact: true
                        text: "导出 PNG"
                        onClicked: page.model.exportPng()
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.line
                }
            }

            Item {
                id: stage
                objectName: "boardStage"
                anchors.top: head.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                clip: true

                CanvasDots {
                    anchors.fill: parent
                    spacing: 22
                    color: Theme.lineStrong
                }

                Flickable {
                    id: area
                    objectName: "boardCanvasArea"
                    anchors.fill: parent
                    anchors.leftMargin: 18
                    anchors.rightMargin: 18
                    anchors.topMargin: 66
                    anchors.bottomMargin: 18
                    readonly property rect shown: page.model.canvasRect(width, height, page.model.zoom)
                    contentWidth: width
                    contentHeight: 2 * shown.y + shown.height
                    interactive: contentHeight > height + 0.5
                    boundsBehavior: Flickable.StopAtBounds

                    Rectangle {
                        x: area.shown.x
                        y: area.shown.y
                        width: area.shown.width
                        height: area.shown.height
                        radius: 4
                        color: Theme.dark ? "#10121a" : "#ffffff"
                        border.width: 1
                        border.color: Theme.line
                    }
                    BoardCanvas {
                        id: boardCanvas
                        objectName: "boardCanvas"
                        x: area.shown.x
                        y: area.shown.y
                        width: area.shown.width
                        height: area.shown.height
                        model: page.model
                        Accessible.role: Accessible.Canvas
                        Accessible.name: page.model.title
                    }
                }

                // The tool bar, floating near the top.
                Rectangle {
                    id: toolbar
                    objectName: "boardToolbar"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 12
                    width: tools.implicitWidth + 12
                    height: 42
                    radius: 14
                    color: Theme.surfaceSolid
                    border.width: 1
                    border.color: Theme.lineStrong
                    Accessible.role: Accessible.ToolBar
                    Row {
                        id: tools
                        anchors.centerIn: parent
                        spacing: 2
                        Repeater {
                            model: page.model.tools
                            delegate: BoardToolButton {
                                id: toolButton
                                required property int index
                                required property var modelData
                                anchors.verticalCenter: parent.verticalCenter
                                face: modelData.face
                                iconName: modelData.icon
                                tip: modelData.label
                                toggle: true
                                checked: page.model.tool === toolButton.index
                                onClicked: page.model.tool = toolButton.index
                            }
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 1
                            height: 22
                            color: Theme.lineStrong
                        }
                        BoardToolButton {
                            objectName: "undoButton"
                            anchors.verticalCenter: parent.verticalCenter
                            face: "↶"
                            tip: "撤销"
                            onClicked: page.model.undo()
                        }
                        BoardToolButton {
                            objectName: "redoButton"
                            anchors.verticalCenter: parent.verticalCenter
                            face: "↷"
                            tip: "重做"
                            onClicked: page.model.redo()
                        }
                        BoardToolButton {
                            objectName: "deleteSelectedButton"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: page.model.hasSelection
                            iconName: "trash"
                            tip: "删除选中元素"
                            onClicked: page.model.deleteSelected()
                        }
                    }
                }

                // Where the last export went.
                Rectangle {
                    objectName: "exportNote"
                    visible: page.model.exportNote !== ""
                    x: 18
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 16
                    width: Math.min(noteText.implicitWidth + 24, stage.width - zoomControl.width - 60)
                    height: 32
                    radius: 10
                    color: Theme.surfaceSolid
                    border.width: 1
                    border.color: Theme.lineStrong
                    Text {
                        id: noteText
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        verticalAlignment: Text.AlignVCenter
                        text: page.model.exportNote
                        elide: Text.ElideMiddle
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                    }
                }

                // Zoom, bottom right.
                Rectangle {
                    id: zoomControl
                    objectName: "boardZoom"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 16
                    width: zoomRow.implicitWidth + 8
                    height: 36
                    radius: 12
                    color: Theme.surfaceSolid
                    border.width: 1
                    border.color: Theme.lineStrong
                    Row {
                        id: zoomRow
                        anchors.centerIn: parent
                        spacing: 2
                        BoardToolButton {
                            objectName: "zoomOutButton"
                            face: "−"
                            tip: "−"
                            width: 28
                            height: 28
                            onClicked: page.model.zoomOut()
                        }
                        Text {
                            objectName: "zoomLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 44
                            horizontalAlignment: Text.AlignHCenter
                            text: page.model.zoomLabel
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            color: Theme.muted
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                        BoardToolButton {
                            objectName: "zoomInButton"
                            face: "＋"
                            tip: "＋"
                            width: 28
                            height: 28
                            onClicked: page.model.zoomIn()
                        }
                    }
                }
            }
        }
    }

    FormDialog {
        id: textDialogItem
        objectName: "boardTextDialog"
        visible: page.model.textDialogOpen
        title: "添加白板文字"
        description: "文字会落在你刚才点击的位置，之后可以用选择工具移动。"
        confirmLabel: "放到白板"
        fields: [{ name: "text", label: "文字内容", type: "text", placeholder: "写下一句话", required: true }]
        onSubmitted: (values) => page.model.submitText(values.text)
        onClosed: page.model.cancelText()
    }

    ConfirmDialog {
        id: deleteDialogItem
        objectName: "boardDeleteDialog"
        visible: page.model.deleteDialogOpen
        title: page.model.deleteTitle
        description: "白板中的图形、文字和笔迹都会一起删除。"
        confirmLabel: "删除白板"
        onConfirmed: page.model.confirmDelete()
        onClosed: page.model.cancelDelete()
    }
}
