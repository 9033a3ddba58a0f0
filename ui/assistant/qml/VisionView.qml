import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Lunobe.Core
import Lunobe.Assistant

// The camera view: the live picture under a head-up display (grid, scan line,
// reticle, top bar, side box), the panel of today's state that a pinch or the
// mouse moves, and the bottom bar with the toggles and the status line.
Item {
    id: view
    objectName: "visionView"
    required property AssistantPage page
    required property CameraView camera

    readonly property bool seen: Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized
    readonly property color hud: Theme.accentBright
    function hudAlpha(a) { return Qt.rgba(hud.r, hud.g, hud.b, a) }

    Accessible.role: Accessible.Pane
    Accessible.name: "视觉界面"

    component HudText: Text {
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        color: Theme.accentBright
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.Bold
        font.letterSpacing: 2.6
    }

    component Toggle: T.AbstractButton {
        id: toggle
        property bool on: false
        readonly property color hud: Theme.accentBright
        function hudAlpha(a) { return Qt.rgba(hud.r, hud.g, hud.b, a) }
        implicitHeight: 34
        implicitWidth: label.implicitWidth + 30
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: on
        Accessible.onPressAction: clicked()
        background: Rectangle {
            radius: height / 2
            color: toggle.on ? toggle.hudAlpha(0.22) : Qt.rgba(0, 0, 0, 0.35)
            border.width: toggle.visualFocus ? 2 : 1
            border.color: toggle.on ? toggle.hud : toggle.hudAlpha(toggle.hovered ? 0.55 : 0.3)
        }
        contentItem: Item {
            Text {
                id: label
                anchors.centerIn: parent
                text: toggle.text
                color: toggle.on ? "#ffffff" : toggle.hudAlpha(0.8)
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }
    }

    // A near-black ground tinted by the theme, under the picture.
    Rectangle {
        anchors.fill: parent
        color: Qt.tint("#030407", Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.07))
    }

    CameraPicture {
        id: picture
        objectName: "visionPicture"
        anchors.fill: parent
        camera: view.camera
        mirrored: view.camera.mirror
    }

    // The mouse over the view moves the reticle while no hand drives it.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.CrossCursor
        acceptedButtons: Qt.LeftButton
        onPositionChanged: (mouse) => view.camera.pointerMoved(mouse.x / width * 100, mouse.y / height * 100)
    }

    // A faint grid of 64 px cells.
    ShellPatternPainter {
        anchors.fill: parent
        kind: "grid"
        cell: 64
        lineWidth: 1
        color: view.hud
        opacity: 0.09
        Accessible.ignored: true
    }

    // The scan line, sweeping down every 3.2 s while scanning is on.
    Item {
        id: scan
        objectName: "visionScanLine"
        visible: view.camera.scanning
        width: parent.width
        height: 2
        RectangularGlow {
            anchors.fill: parent
            glowRadius: 10
            spread: 0.1
            color: view.hudAlpha(0.45)
        }
        Rectangle {
            anchors.fill: parent
            color: view.hud
            opacity: 0.85
        }
        YAnimator on y {
            from: 0
            to: view.height
            duration: 3200
            loops: Animation.Infinite
            running: view.camera.scanning && view.seen
        }
    }

    // The reticle: a ring with crossing lines; smaller, bolder and brighter
    // while pinching. It glides to a new place over 80 ms.
    Item {
        id: reticle
        objectName: "visionReticle"
        // Over the panel it holds.
        z: 5
        readonly property bool pinching: view.camera.pinching
        readonly property real ring: pinching ? 43 : 62
        x: view.camera.reticleX / 100 * view.width
        y: view.camera.reticleY / 100 * view.height
        Behavior on x { NumberAnimation { duration: 80 } }
        Behavior on y { NumberAnimation { duration: 80 } }

        Rectangle {
            x: -48
            width: 96
            height: 1
            color: view.hudAlpha(0.75)
        }
        Rectangle {
            y: -48
            width: 1
            height: 96
            color: view.hudAlpha(0.75)
        }
        RectangularGlow {
            x: -reticle.ring / 2
            y: -reticle.ring / 2
            width: reticle.ring
            height: reticle.ring
            glowRadius: reticle.pinching ? 16 : 8
            spread: 0.05
            cornerRadius: reticle.ring / 2 + glowRadius
            color: view.hudAlpha(reticle.pinching ? 0.45 : 0.18)
        }
        Rectangle {
            x: -reticle.ring / 2
            y: -reticle.ring / 2
            width: reticle.ring
            height: reticle.ring
            radius: width / 2
            color: "transparent"
            border.width: reticle.pinching ? 3 : 1.5
            border.color: view.hud
        }
    }

    // Top bar.
    Item {
        objectName: "visionTopBar"
        x: 28
        y: 24
        width: parent.width - 56
        height: 46
        HudText {
            anchors.left: parent.left
            y: 20 - height / 2
            text: "LUNOBE VISION / LOCAL"
        }
        Row {
            anchors.right: parent.right
            anchors.top: parent.top
            spacing: 14
            HudText {
                anchors.verticalCenter: parent.verticalCenter
                text: "CAMERA ONLINE"
                font.pixelSize: 10
            }
            T.AbstractButton {
                id: closeButton
                objectName: "visionCloseButton"
                width: 40
                height: 40
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: "关闭"
                Accessible.onPressAction: clicked()
                onClicked: view.camera.stop()
                background: Rectangle {
                    radius: width / 2
                    color: closeButton.hovered ? view.hudAlpha(0.22) : Qt.rgba(0, 0, 0, 0.35)
                    border.width: closeButton.visualFocus ? 2 : 1
                    border.color: view.hudAlpha(0.6)
                }
                contentItem: Item {
                    Icon {
                        anchors.centerIn: parent
                        name: "close"
                        size: 17
                        color: "#ffffff"
                    }
                }
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: view.hudAlpha(0.35)
        }
    }

    // Side box: the hand link and the reticle's place.
    Column {
        objectName: "visionSideBox"
        x: 30
        y: parent.height * 0.25
        width: 175
        spacing: 8
        HudText {
            text: "HAND LINK"
            font.pixelSize: 10
            color: view.hudAlpha(0.7)
        }
        HudText {
            objectName: "visionHandLink"
            text: view.camera.handLink
            font.pixelSize: 22
            font.letterSpacing: 4
        }
        Rectangle {
            width: parent.width
            height: 2
            color: view.hudAlpha(0.3)
            Rectangle {
                width: view.camera.pinching ? parent.width : view.camera.gestureState === "ready" ? parent.width * 0.6 : parent.width * 0.2
                height: parent.height
                color: view.hud
            }
        }
        HudText {
            objectName: "visionReticleText"
            text: view.camera.reticleText
            font.family: "monospace"
            font.pixelSize: 12
            font.letterSpacing: 1.5
        }
    }

    // The panel of today's state, moved by a pinch or by the mouse.
    Item {
        id: panel
        objectName: "visionPanel"
        x: view.camera.panelX / 100 * view.width
        y: view.camera.panelY / 100 * view.height
        width: view.camera.panelWidth(view.width)
        height: Math.max(view.camera.panelMinHeight(view.height), panelColumn.implicitHeight + 36)
        readonly property bool held: view.camera.panelHeld

        Accessible.role: Accessible.Grouping
        Accessible.name: "今日控制面板"

        RectangularGlow {
            anchors.fill: parent
            glowRadius: panel.held ? 26 : 14
            spread: 0.1
            cornerRadius: 18 + glowRadius
            color: view.hudAlpha(panel.held ? 0.42 : 0.16)
        }
        Rectangle {
            anchors.fill: parent
            radius: 18
            color: Qt.rgba(Theme.surfaceSolid.r, Theme.surfaceSolid.g, Theme.surfaceSolid.b, 0.78)
            border.width: 1
            border.color: view.hudAlpha(panel.held ? 0.85 : 0.45)
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
            onPressed: (mouse) => view.camera.pressPanel(0, mouse.x, mouse.y)
            onPositionChanged: (mouse) => {
                const p = mapToItem(view, mouse.x, mouse.y)
                if (pressed)
                    view.camera.dragPanel(0, p.x, p.y, 0, 0, view.width, view.height)
                view.camera.pointerMoved(p.x / view.width * 100, p.y / view.height * 100)
            }
            onReleased: view.camera.releasePanel(0)
            onCanceled: view.camera.releasePanel(0)
        }
        Column {
            id: panelColumn
            x: 18
            y: 18
            width: parent.width - 36
            spacing: 8
            Row {
                spacing: 7
                Item {
                    width: 7
                    height: 7
                    anchors.verticalCenter: parent.verticalCenter
                    RectangularGlow {
                        anchors.fill: parent
                        glowRadius: 5
                        spread: 0.2
                        cornerRadius: 3.5 + glowRadius
                        color: view.hudAlpha(0.6)
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 3.5
                        color: view.hud
                    }
                }
                HudText {
                    text: "INTERACTIVE MODULE"
                    font.pixelSize: 9
                    font.letterSpacing: 1.8
                }
            }
            Text {
                Accessible.role: Accessible.Heading
                Accessible.name: text
                text: "今日控制面板"
                color: Theme.text
                font.family: Theme.headingFontFamily
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "visionPanelTodos"
                width: panelColumn.width
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: view.page.panelTodoLine
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            Text {
                objectName: "visionPanelWeather"
                width: panelColumn.width
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: view.page.panelWeatherLine
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            Text {
                objectName: "visionPanelFocus"
                width: panelColumn.width
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: view.page.panelFocusLine
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            Text {
                objectName: "visionPanelStatus"
                width: panelColumn.width
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: view.camera.statusText
                color: view.hud
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }
    }

    // Bottom bar: the toggles and the status line.
    Row {
        objectName: "visionBottomBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 25
        spacing: 10
        Toggle {
            objectName: "visionScanToggle"
            text: "扫描线"
            on: view.camera.scanning
            onClicked: view.camera.toggleScanning()
        }
        Toggle {
            objectName: "visionMirrorToggle"
            text: "镜像"
            on: view.camera.mirror
            onClicked: view.camera.toggleMirror()
        }
        Rectangle {
            height: 34
            width: statusLine.implicitWidth + 30
            radius: 17
            color: Qt.rgba(0, 0, 0, 0.35)
            border.width: 1
            border.color: view.hudAlpha(0.3)
            Text {
                id: statusLine
                objectName: "visionStatus"
                anchors.centerIn: parent
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: view.camera.statusText
                color: "#ffffff"
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }
}
