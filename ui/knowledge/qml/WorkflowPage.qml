import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Knowledge

// The workflow page: the workflows list beside the workflow page (a strip
// above it in the narrow layout), the stage with its floating panels, canvas
// mode, the presentation and the dialogs. Every rule is the model's.
Item {
    id: page
    required property WorkflowPageModel model

    readonly property real windowWidth: Window.width > 0 ? Window.width : width + 52
    readonly property bool narrow: windowWidth <= WindowLayout.narrowWidth
    readonly property real listWidth: windowWidth <= 1220 ? 210 : 238
    readonly property real gap: 14
    readonly property Item stage: stageItem
    readonly property Item editDialog: editDialogItem

    Component.onCompleted: model.open()
    Component.onDestruction: model.close()

    Shortcut {
        sequence: "Escape"
        enabled: page.model.canvasMode
        onActivated: page.model.escape()
    }

    Flickable {
        id: scroller
        objectName: "workflowScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: page.model.empty ? height : page.narrow ? 158 + page.gap + 620 : Math.max(height, 630)
        interactive: contentHeight > height + 0.5
        boundsBehavior: Flickable.StopAtBounds

        BoardPanel {
            objectName: "workflowEmptyState"
            visible: page.model.empty
            anchors.fill: parent
            Column {
                anchors.centerIn: parent
                spacing: 16
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "还没有工作流"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    color: Theme.text
                    font.family: Theme.headingFontFamily
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
                BoardButton {
                    objectName: "createFirstWorkflowButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    kind: "primary"
                    iconName: "plus"
                    text: "创建工作流"
                    onClicked: page.model.createFirstWorkflow()
                }
            }
        }

        BoardPanel {
            id: listPanel
            objectName: "workflowListPanel"
            visible: !page.model.empty
            width: page.narrow ? scroller.width : page.listWidth
            height: page.narrow ? 158 : scroller.contentHeight

            Item {
                id: listHead
                x: 16
                y: 14
                width: parent.width - 32
                height: 44
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    BoardCaption { text: "WORKFLOWS" }
                    Text {
                        text: "我的工作流"
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        color: Theme.text
                        font.family: Theme.headingFontFamily
                        font.pixelSize: 17
                        font.weight: Font.Bold
                    }
                }
                BoardIconButton {
                    objectName: "newWorkflowButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "plus"
                    tip: "新工作流"
                    onClicked: page.model.addWorkflow()
                }
            }
            ListView {
                objectName: "workflowList"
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
                model: page.model.workflows
                Accessible.role: Accessible.List
                Accessible.name: "我的工作流"
                delegate: WorkflowListItem {
                    id: workflowRow
                    width: page.narrow ? 230 : ListView.view.width
                    onClicked: page.model.chooseWorkflow(workflowRow.index)
                    onCopyRequested: page.model.duplicateWorkflow(workflowRow.index)
                    onDeleteRequested: page.model.askDeleteWorkflow(workflowRow.index)
                }
            }
        }

        BoardPanel {
            id: flowPage
            objectName: "workflowCanvasPage"
            visible: !page.model.empty
            x: page.narrow ? 0 : page.listWidth + page.gap
            y: page.narrow ? 158 + page.gap : 0
            width: page.narrow ? scroller.width : scroller.width - x
            height: page.narrow ? 620 : scroller.contentHeight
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
                    BoardCaption { text: "VISUAL AUTOMATION" }
                    T.TextField {
                        objectName: "workflowTitleField"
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
                        onTextEdited: page.model.renameWorkflow(text)
                    }
                }
                Row {
                    id: headActions
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: countText.implicitWidth + 20
                        height: 24
                        radius: 12
                        color: Theme.accentSoft
                        Text {
                            id: countText
                            anchors.centerIn: parent
                            text: page.model.nodeCountLabel
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            color: Theme.accentBright
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                        }
                    }
                    BoardButton {
                        objectName: "manualPresentButton"
                        visible: !page.model.presenting
                        anchors.verticalCenter: parent.verticalCenter
                        compact: true
                        iconName: "play"
                        text: "手动演示"
                        onClicked: page.model.startPresentation(false)
                    }
                    BoardButton {
                        objectName: "autoPresentButton"
                        visible: !page.model.presenting
                        anchors.verticalCenter: parent.verticalCenter
                        compact: true
                        kind: "primary"
                        iconName: "spark"
                        text: "一键演示"
                        onClicked: page.model.startPresentation(true)
                    }
                    BoardButton {
                        objectName: "exitPresentButton"
                        visible: page.model.presenting
                        anchors.verticalCenter: parent.verticalCenter
                        compact: true
                        iconName: "back"
                        text: "退出演示"
                        onClicked: page.model.exitPresentation()
                    }
                    BoardIconButton {
                        objectName: "canvasModeButton"
                        anchors.verticalCenter: parent.verticalCenter
                        iconName: "fullscreen"
                        tip: "只全屏画布"
                        onClicked: page.model.canvasMode = true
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
                id: stageHolder
                anchors.top: head.bottom
                anchors.bottom: parent.bottom
                width: parent.width
            }
        }
    }

    // The stage; in canvas mode it covers the whole window.
    Rectangle {
        id: stageItem
        objectName: "workflowStage"
        parent: page.model.canvasMode && page.Window.contentItem ? page.Window.contentItem : stageHolder
        anchors.fill: parent
        z: page.model.canvasMode ? 999 : 0
        visible: !page.model.empty
        color: page.model.canvasMode ? Theme.bg : "transparent"
        radius: page.model.canvasMode ? 0 : Theme.radius
        clip: true
        onWidthChanged: page.model.setStageSize(width, height)
        onHeightChanged: page.model.setStageSize(width, height)
        Component.onCompleted: page.model.setStageSize(width, height)

        CanvasDots {
            anchors.fill: parent
            spacing: page.model.dotSpacing
            color: Theme.lineStrong
        }

        // Panning on empty stage, zoom with the wheel.
        MouseArea {
            anchors.fill: parent
            preventStealing: true
            cursorShape: page.model.panning ? Qt.ClosedHandCursor : Qt.ArrowCursor
            onPressed: (mouse) => page.model.pressStage(0, mouse.x, mouse.y)
            onPositionChanged: (mouse) => page.model.movePointer(0, mouse.x, mouse.y)
            onReleased: page.model.releasePointer(0)
            onCanceled: page.model.releasePointer(0)
            // A wheel turned towards the user zooms out, as a page's scroll down would.
            onWheel: (wheel) => page.model.wheel(-wheel.angleDelta.y, wheel.x, wheel.y)
        }

        WorkflowEdges {
            objectName: "workflowEdges"
            model: page.model
            accent: Theme.accent
            line: Theme.lineStrong
        }

        // The world at the draw scale. With many cards it is drawn once into
        // a layer: a pan or a wheel zoom moves and stretches that picture
        // instead of drawing every card again, and it is drawn sharp again
        // when the wheel rests. A few cards are cheaper to draw than the
        // layer's texture is to keep. The layer reaches as far beyond the
        // world as the edges do.
        Item {
            id: worldLayer
            objectName: "workflowWorld"
            readonly property real margin: 140
            // On whole pixels, so the picture shows as it was drawn.
            x: Math.round(page.model.viewX - margin * page.model.scale)
            y: Math.round(page.model.viewY - margin * page.model.scale)
            width: (1400 + 2 * margin) * page.model.drawScale
            height: (900 + 2 * margin) * page.model.drawScale
            transformOrigin: Item.TopLeft
            scale: page.model.scale / page.model.drawScale
            layer.enabled: page.model.worldCached
            layer.smooth: true

            Item {
                x: worldLayer.margin * page.model.drawScale
                y: worldLayer.margin * page.model.drawScale
                width: 1400
                height: 900
                transformOrigin: Item.TopLeft
                scale: page.model.drawScale
                Repeater {
                    model: page.model.nodes
                    delegate: WorkflowNode {
                        id: nodeCard
                        stage: stageItem
                        live: page.visible
                        onPressedAt: (x, y) => page.model.pressNode(0, nodeCard.nodeKey, x, y)
                        onMovedTo: (x, y) => page.model.movePointer(0, x, y)
                        onReleased: (click) => {
                            page.model.releasePointer(0)
                            if (click)
                                page.model.clickNode(nodeCard.nodeKey)
                        }
                        onDoubleClicked: page.model.editNode(nodeCard.nodeKey)
                    }
                }
            }
        }

        // Node library, top left.
        BoardPanel {
            objectName: "nodeLibrary"
            visible: page.model.libraryShown
            x: 14
            y: 14
            width: 154
            height: libraryColumn.implicitHeight + 20
            color: Theme.surfaceSolid
            Column {
                id: libraryColumn
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 4
                BoardCaption { text: "NODE LIBRARY" }
                Text {
                    text: "节点库"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    color: Theme.text
                    font.family: Theme.headingFontFamily
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    bottomPadding: 4
                }
                Repeater {
                    model: page.model.library
                    delegate: T.AbstractButton {
                        id: libraryButton
                        required property int index
                        required property var modelData
                        width: libraryColumn.width
                        height: 40
                        hoverEnabled: true
                        text: modelData.type
                        Accessible.role: Accessible.Button
                        Accessible.name: "＋ " + modelData.type + " " + modelData.description
                        Accessible.onPressAction: libraryButton.clicked()
                        onClicked: page.model.addNode(libraryButton.index)
                        background: Rectangle {
                            radius: 9
                            color: libraryButton.hovered ? Theme.surfaceRaised : "transparent"
                            border.width: 1
                            border.color: Theme.line
                        }
                        contentItem: Item {
                            Text {
                                id: plusMark
                                x: 8
                                anchors.verticalCenter: parent.verticalCenter
                                text: "＋"
                                color: Theme.accentBright
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                            Column {
                                anchors.left: plusMark.right
                                anchors.leftMargin: 6
                                anchors.verticalCenter: parent.verticalCenter
                                Text {
                                    text: libraryButton.modelData.type
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 12
                                    font.weight: Font.DemiBold
                                }
                                Text {
                                    text: libraryButton.modelData.description
                                    color: Theme.faint
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 10
                                }
                            }
                        }
                    }
                }
            }
        }

        // Node tools, top centre.
        Rectangle {
            objectName: "nodeTools"
            visible: page.model.nodeToolsShown
            anchors.horizontalCenter: parent.horizontalCenter
            y: 14
            width: toolsRow.implicitWidth + 16
            height: 44
            radius: 14
            color: Theme.surfaceSolid
            border.width: 1
            border.color: Theme.lineStrong
            Row {
                id: toolsRow
                anchors.centerIn: parent
                spacing: 6
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: Theme.accent
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, 150)
                    text: page.model.selectedTitle
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    rightPadding: 4
                }
                BoardButton {
                    objectName: "connectButton"
                    anchors.verticalCenter: parent.verticalCenter
                    compact: true
                    checked: page.model.connecting
                    iconName: "connect"
                    text: page.model.connecting ? "取消连接" : "连接"
                    onClicked: page.model.toggleConnect()
                }
                BoardButton {
                    objectName: "editNodeButton"
                    anchors.verticalCenter: parent.verticalCenter
                    compact: true
                    iconName: "edit"
                    text: "编辑"
                    onClicked: page.model.editSelected()
                }
                BoardButton {
                    objectName: "deleteNodeButton"
                    anchors.verticalCenter: parent.verticalCenter
                    compact: true
                    kind: "danger"
                    iconName: "trash"
                    text: "删除"
                    onClicked: page.model.askDeleteSelected()
                }
            }
        }

        // Canvas mode head, top right.
        Rectangle {
            id: canvasHead
            objectName: "canvasModeHead"
            visible: page.model.canvasMode
            anchors.right: parent.right
            anchors.rightMargin: 14
            y: 14
            width: canvasHeadRow.implicitWidth + 24
            height: 52
            radius: 14
            color: Theme.surfaceSolid
            border.width: 1
            border.color: Theme.lineStrong
            Row {
                id: canvasHeadRow
                anchors.centerIn: parent
                spacing: 14
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    BoardCaption { text: "CANVAS MODE" }
                    Text {
                        text: page.model.title
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        color: Theme.text
                        font.family: Theme.headingFontFamily
                        font.pixelSize: 14
                        font.weight: Font.Bold
                    }
                }
                BoardIconButton {
                    objectName: "leaveCanvasModeButton"
                    anchors.verticalCenter: parent.verticalCenter
                    round: true
                    iconName: "close"
                    tip: "退出画布全屏"
                    onClicked: page.model.canvasMode = false
                }
            }
        }

        // Exits of the selected node, top right.
        BoardPanel {
            objectName: "exitsPanel"
            visible: page.model.exitsShown
            anchors.right: parent.right
            anchors.rightMargin: 14
            y: page.model.canvasMode ? canvasHead.y + canvasHead.height + 10 : 14
            width: 230
            height: exitsColumn.implicitHeight + 20
            color: Theme.surfaceSolid
            Column {
                id: exitsColumn
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 6
                Text {
                    width: parent.width
                    text: page.model.exitsTitle
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
                // A node has a few exits: all are built.
                Repeater {
                    model: page.model.exits
                    delegate: Item {
                        id: exitRow
                        required property int edgeIndex
                        required property bool isDefault
                        required property string button
                        required property string target
                        width: exitsColumn.width
                        height: 32
                        BoardButton {
                            id: defaultButton
                            anchors.verticalCenter: parent.verticalCenter
                            compact: true
                            fontSize: 11
                            checked: exitRow.isDefault
                            toggle: true
                            text: exitRow.button
                            onClicked: page.model.setDefault(exitRow.edgeIndex)
                        }
                        Text {
                            anchors.left: defaultButton.right
                            anchors.leftMargin: 8
                            anchors.right: removeEdge.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: exitRow.target
                            elide: Text.ElideRight
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            color: Theme.muted
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                        }
                        BoardIconButton {
                            id: removeEdge
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: 26
                            height: 26
                            iconSize: 13
                            iconName: "trash"
                            tip: "删除连线"
                            danger: true
                            onClicked: page.model.deleteEdge(exitRow.edgeIndex)
                        }
                    }
                }
            }
        }

        // The hint, bottom left; it ignores the pointer.
        Text {
            x: 16
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18
            text: "拖动空白处平移 · 滚轮缩放整张画布"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: Theme.faint
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }

        // Presentation controls, bottom centre.
        Rectangle {
            objectName: "presentationControls"
            visible: page.model.presenting
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 14
            width: presentRow.implicitWidth + 16
            height: 46
            radius: 16
            color: Theme.surfaceSolid
            border.width: 1
            border.color: Theme.lineStrong
            Row {
                id: presentRow
                anchors.centerIn: parent
                spacing: 6
                BoardIconButton {
                    objectName: "previousStepButton"
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "prev"
                    tip: "上一步"
                    enabled: page.model.canPrevious
                    opacity: enabled ? 1 : 0.4
                    onClicked: page.model.previous()
                }
                BoardButton {
                    objectName: "autoToggleButton"
                    anchors.verticalCenter: parent.verticalCenter
                    compact: true
                    iconName: page.model.toggleIcon
                    text: page.model.toggleLabel
                    onClicked: page.model.toggleAuto()
                }
                Text {
                    objectName: "presentationCounter"
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 6
                    rightPadding: 6
                    textFormat: Text.StyledText
                    text: page.model.counterMarkup
                    Accessible.role: Accessible.StaticText
                    Accessible.name: page.model.counterText
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Repeater {
                        model: page.model.speeds
                        delegate: BoardButton {
                            id: speedButton
                            required property int index
                            required property var modelData
                            compact: true
                            fontSize: 11
                            toggle: true
                            checked: page.model.speedIndex === speedButton.index
                            text: speedButton.modelData.label
                            onClicked: page.model.speed = speedButton.modelData.ms
                        }
                    }
                }
                BoardIconButton {
                    objectName: "nextStepButton"
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "next"
                    tip: "下一步"
                    enabled: page.model.canNext
                    opacity: enabled ? 1 : 0.4
                    onClicked: page.model.next()
                }
            }
        }

        // Zoom, bottom right.
        Rectangle {
            objectName: "workflowZoom"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 14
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
                    objectName: "flowZoomOut"
                    width: 28
                    height: 28
                    face: "−"
                    tip: "缩小"
                    onClicked: page.model.zoomOut()
                }
                BoardToolButton {
                    objectName: "flowFit"
                    width: 48
                    height: 28
                    face: page.model.zoomLabel
                    fontSize: 12
                    tip: "适应画布"
                    onClicked: page.model.fit()
                }
                BoardToolButton {
                    objectName: "flowZoomIn"
                    width: 28
                    height: 28
                    face: "＋"
                    tip: "放大"
                    onClicked: page.model.zoomIn()
                }
            }
        }
    }

    FormDialog {
        id: editDialogItem
        objectName: "editNodeDialog"
        visible: page.model.editDialogOpen
        form: page.model.editForm
        title: "修改工作流节点"
        description: page.model.editDescription
        confirmLabel: "保存节点"
        onSubmitted: (values) => page.model.submitEdit(values.title, values.note)
        onClosed: page.model.cancelEdit()
    }
    ConfirmDialog {
        objectName: "deleteNodeDialog"
        visible: page.model.deleteNodeDialogOpen
        title: page.model.deleteNodeTitle
        description: "与它相连的路线也会一起移除，这个操作无法撤销。"
        confirmLabel: "删除节点"
        onConfirmed: page.model.confirmDeleteNode()
        onClosed: page.model.cancelDeleteNode()
    }
    ConfirmDialog {
        objectName: "deleteWorkflowDialog"
        visible: page.model.deleteWorkflowDialogOpen
        title: page.model.deleteWorkflowTitle
        description: "整个工作流及其中的节点都会被移除。"
        confirmLabel: "删除工作流"
        onConfirmed: page.model.confirmDeleteWorkflow()
        onClosed: page.model.cancelDeleteWorkflow()
    }
}
