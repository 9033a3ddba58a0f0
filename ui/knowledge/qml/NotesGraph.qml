import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Lunobe.Core
import Lunobe.Knowledge

// The relation graph over the notes page (or the whole window): its head
// with the zoom, full-screen and return controls, and the stage with the
// night-sky backdrop, the plane of links and nodes, and the legend.
Rectangle {
    id: graphView
    objectName: "notesGraph"
    required property NoteGraphModel graph
    // Covering the whole window (narrow layout or full screen).
    readonly property bool covering: full || (Window.width > 0 && Window.width <= WindowLayout.narrowWidth)

    readonly property bool full: graph.fullScreen
    readonly property bool headShown: !full || headHover.hovered || head.activeFocus || controls.activeFocus

    color: Theme.bg
    radius: covering ? 0 : Theme.radius
    clip: true
    Accessible.role: Accessible.Pane
    Accessible.name: "关系图谱"

    // Presses on the cover never reach the page below.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => { wheel.accepted = true }
    }

    // ------------------------------------------------------------ stage
    Item {
        id: stage
        objectName: "graphStage"
        anchors.fill: parent
        anchors.topMargin: graphView.full ? 0 : 88

        // Night sky: drifting clouds in the accent and mint colours, a faint
        // star pattern and a slowly turning veil. It ignores the pointer.
        Item {
            id: sky
            anchors.fill: parent
            Accessible.ignored: true
            // Not while the window is hidden or minimised.
            readonly property bool animate: graphView.visible && graphView.Window.visibility !== Window.Hidden
                                            && graphView.Window.visibility !== Window.Minimized

            // Moved ten times a second: the drift is slow enough that more
            // frames would show nothing more, and an idle graph costs little.
            property real phase: 0
            Timer {
                running: sky.animate
                repeat: true
                interval: 100
                onTriggered: sky.phase += 0.1
            }

            component Cloud: RadialGradient {
                id: cloud
                property color tint
                property real driftX: 60
                property real driftY: 40
                property real period: 30
                property real phase: 0
                cached: true
                opacity: 0.34
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Qt.rgba(cloud.tint.r, cloud.tint.g, cloud.tint.b, 0.55) }
                    GradientStop { position: 0.5; color: Qt.rgba(cloud.tint.r, cloud.tint.g, cloud.tint.b, 0.0) }
                }
                transform: Translate {
                    x: cloud.driftX * (1 - Math.cos(cloud.phase * 2 * Math.PI / cloud.period)) / 2
                    y: cloud.driftY * (1 - Math.cos(cloud.phase * 2 * Math.PI / (cloud.period * 1.3))) / 2
                }
            }
            Cloud { width: sky.width * 0.7; height: sky.height * 0.8; phase: sky.phase; x: -sky.width * 0.12; y: -sky.height * 0.15; tint: Theme.accent; period: 52 }
            Cloud { width: sky.width * 0.7; height: sky.height * 0.8; phase: sky.phase; x: sky.width * 0.45; y: sky.height * 0.35; tint: Theme.mint; driftX: -70; period: 68; opacity: 0.22 }
            Cloud { width: sky.width * 0.7; height: sky.height * 0.8; phase: sky.phase; x: sky.width * 0.2; y: sky.height * 0.5; tint: Theme.accentBright; driftY: -50; period: 82; opacity: 0.18 }

            ShellPatternPainter {
                anchors.fill: parent
                kind: "dots"
                color: Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.16)
                cell: 34
                lineWidth: 1
            }
            ConicalGradient {
                id: veil
                width: Math.max(sky.width, sky.height) * 1.6
                height: width
                anchors.centerIn: parent
                cached: true
                opacity: 0.07
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "transparent" }
                    GradientStop { position: 0.25; color: Theme.accentBright }
                    GradientStop { position: 0.5; color: "transparent" }
                    GradientStop { position: 0.75; color: Theme.mint }
                    GradientStop { position: 1.0; color: "transparent" }
                }
                rotation: sky.phase * 3 % 360
            }
        }

        // The plane, moved and scaled as the graph's view says. Its still part
        // is drawn into a layer once and then only moves; the dragged node
        // and its links are drawn live over it.
        Item {
            id: plane
            width: stage.width
            height: stage.height
            // The layer's resolution follows the zoom once it settles.
            property real sharpness: 1
            Timer {
                id: settle
                interval: 250
                onTriggered: plane.sharpness = Math.min(2, Math.max(1, graphView.graph.zoom))
            }
            Connections {
                target: graphView.graph
                function onViewChanged() { settle.restart() }
            }
            transform: [
                Scale {
                    origin.x: stage.width / 2
                    origin.y: stage.height / 2
                    xScale: graphView.graph.zoom
                    yScale: graphView.graph.zoom
                },
                Translate {
                    x: graphView.graph.pan.x
                    y: graphView.graph.pan.y
                }
            ]
            GraphCanvas {
                id: still
                objectName: "graphStill"
                x: -12
                y: -12
                width: stage.width + 12 + 170
                height: stage.height + 24
                inset: Qt.point(12, 12)
                appliesView: false
                part: GraphCanvas.Still
                graph: graphView.graph
                linkColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.42)
                nodeColor: Theme.accent
                nodeBrightColor: Theme.accentBright
                labelColor: Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.82)
                fontFamily: Theme.fontFamily
                sharpness: plane.sharpness
                layer.enabled: true
                layer.smooth: true
                layer.mipmap: true
                layer.textureSize: still.layerSize
            }
            GraphCanvas {
                objectName: "graphMoving"
                x: still.x
                y: still.y
                width: still.width
                height: still.height
                inset: still.inset
                appliesView: false
                part: GraphCanvas.Moving
                graph: graphView.graph
                linkColor: still.linkColor
                nodeColor: still.nodeColor
                nodeBrightColor: still.nodeBrightColor
                labelColor: still.labelColor
                fontFamily: still.fontFamily
            }
        }
        GraphCanvas {
            id: canvas
            objectName: "graphCanvas"
            anchors.fill: parent
            part: GraphCanvas.Pointer
            graph: graphView.graph
        }

        // The current note's node and the hovered one, over the plane.
        GraphNodeMarker {
            objectName: "currentNode"
            visible: graphView.graph.ready && graphView.graph.currentIndex >= 0
            at: graphView.graph.currentPoint
            zoom: graphView.graph.zoom
            title: graphView.graph.currentTitle
            folder: graphView.graph.currentFolder
            current: true
            hovered: graphView.graph.hoveredIndex === graphView.graph.currentIndex
        }
        GraphNodeMarker {
            objectName: "hoveredNode"
            visible: graphView.graph.ready && graphView.graph.hoveredIndex >= 0
                     && graphView.graph.hoveredIndex !== graphView.graph.currentIndex
            at: graphView.graph.hoveredPoint
            zoom: graphView.graph.zoom
            title: graphView.graph.hoveredTitle
            folder: graphView.graph.hoveredFolder
            hovered: true
        }

        KnowledgeText {
            anchors.centerIn: parent
            visible: !graphView.graph.ready && graphView.graph.nodeCount > 0
            text: "正在计算布局…"
            color: Theme.faint
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }

        // Legend.
        Column {
            objectName: "graphLegend"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 18
            spacing: 7
            Row {
                spacing: 14
                Row {
                    spacing: 6
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8; height: 8; radius: 4
                        color: "#ffffff"
                    }
                    KnowledgeText {
                        text: "当前笔记"
                        color: Theme.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 10
                    }
                }
                Row {
                    spacing: 6
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8; height: 8; radius: 4
                        color: Theme.accentBright
                    }
                    KnowledgeText {
                        text: "其他笔记"
                        color: Theme.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 10
                    }
                }
            }
            KnowledgeText {
                text: "滚轮缩放 · 拖动节点或图谱 · 悬停感应 · 点击打开"
                color: Theme.faint
                font.family: Theme.fontFamily
                font.pixelSize: 10
            }
        }
    }

    // ------------------------------------------------------------ head
    Item {
        id: head
        objectName: "graphHead"
        width: parent.width
        height: 88
        opacity: graphView.headShown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
        transform: Translate {
            y: graphView.headShown ? 0 : -16
            Behavior on y { NumberAnimation { duration: 250 } }
        }
        HoverHandler { id: headHover }

        Column {
            visible: !graphView.full
            x: 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            KnowledgeText {
                objectName: "graphEyebrow"
                text: graphView.graph.eyebrow
                color: Theme.faint
                font.family: Theme.fontFamily
                font.pixelSize: 9
                font.weight: Font.Bold
                font.letterSpacing: 1.8
            }
            KnowledgeText {
                text: "关系图谱"
                color: Theme.text
                font.family: Theme.headingFontFamily
                font.pixelSize: 20
                font.weight: Font.Bold
            }
            KnowledgeText {
                width: Math.max(0, head.width - controls.width - 80)
                text: "连接自然聚合成知识星群；背景与节点光色会跟随当前界面风格"
                elide: Text.ElideRight
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }
        }

        Row {
            id: controls
            objectName: "graphControls"
            anchors.right: parent.right
            anchors.rightMargin: 22
            y: graphView.full ? 18 : (parent.height - height) / 2
            spacing: 8
            Rectangle {
                height: 34
                width: zoomRow.width + 8
                radius: 10
                color: Theme.surface
                border.width: 1
                border.color: Theme.line
                Row {
                    id: zoomRow
                    x: 4
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    KnowledgeButton {
                        objectName: "zoomOut"
                        kind: "text"
                        minHeight: 28
                        text: "−"
                        tip: "缩小图谱"
                        fontSize: 15
                        onClicked: graphView.graph.zoomOut()
                    }
                    KnowledgeText {
                        objectName: "zoomText"
                        width: 44
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: graphView.graph.zoomText
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                    KnowledgeButton {
                        objectName: "zoomIn"
                        kind: "text"
                        minHeight: 28
                        text: "＋"
                        tip: "放大图谱"
                        fontSize: 15
                        onClicked: graphView.graph.zoomIn()
                    }
                }
            }
            KnowledgeButton {
                objectName: "fullScreenToggle"
                kind: "secondary"
                minHeight: 34
                iconName: graphView.full ? "close" : "fullscreen"
                tip: graphView.graph.fullScreenTip
                highlighted: graphView.full
                onClicked: graphView.graph.toggleFullScreen()
            }
            KnowledgeButton {
                objectName: "backToNotes"
                kind: "primary"
                minHeight: 34
                text: "返回笔记"
                onClicked: graphView.graph.leave()
            }
        }
    }
}
