import QtQuick
import Lunobe.Core
import Lunobe.Knowledge

// One node card on the world: its type badge, title and note, the input
// and output dots; selected, active, dimmed and connect-source looks. The
// pointer goes to the page: a press drags the node (or pans), the release
// clicks it, a double click edits it.
Item {
    id: node
    required property string nodeKey
    required property string type
    required property string title
    required property string note
    required property real worldX
    required property real worldY
    required property bool mint
    required property bool decision
    required property bool selected
    required property bool active
    required property bool dimmed
    required property bool connectSource
    // The stage the pointer is reported in, and whether the page is on screen.
    required property Item stage
    property bool live: true

    signal pressedAt(real x, real y)
    signal movedTo(real x, real y)
    // `click`: the press ended on the node (a cancel does not click).
    signal released(bool click)
    signal doubleClicked()

    x: worldX
    y: worldY - height / 2
    width: 150
    height: Math.max(76, body.implicitHeight + 24)
    opacity: dimmed ? 0.19 : 1

    Accessible.role: Accessible.Button
    Accessible.name: type + " " + title + (note !== "" ? " " + note : "")
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: node.released(true)

    // 80 % of the way to grey while dimmed.
    function tone(c) {
        if (!dimmed)
            return c
        const l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b
        return Qt.rgba(c.r + (l - c.r) * 0.8, c.g + (l - c.g) * 0.8, c.b + (l - c.b) * 0.8, c.a)
    }
    readonly property color edge: active ? Theme.accentBright
                                : selected ? Theme.accent
                                : mint ? Qt.rgba(Theme.mint.r, Theme.mint.g, Theme.mint.b, 0.55)
                                : Theme.lineStrong
    readonly property real edgeWidth: active || selected ? 2 : 1

    // The glow of the active node and the pulse of the connect source.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -6
        radius: 20
        color: "transparent"
        border.width: 6
        border.color: Qt.rgba(Theme.accentBright.r, Theme.accentBright.g, Theme.accentBright.b, 0.22)
        visible: node.active
    }
    Rectangle {
        id: pulse
        anchors.fill: parent
        anchors.margins: -5
        radius: 19
        color: "transparent"
        border.width: 5
        border.color: Theme.accent
        visible: node.connectSource
        SequentialAnimation on opacity {
            running: node.connectSource && node.live
            loops: Animation.Infinite
            NumberAnimation { from: 0.1; to: 0.6; duration: 500; easing.type: Easing.InOutSine }
            NumberAnimation { from: 0.6; to: 0.1; duration: 500; easing.type: Easing.InOutSine }
        }
    }

    Rectangle {
        visible: !node.decision
        anchors.fill: parent
        radius: 14
        color: Theme.surfaceSolid
        border.width: node.edgeWidth
        border.color: node.tone(node.edge)
    }
    WorkflowDecisionShape {
        visible: node.decision
        anchors.fill: parent
        fill: Theme.surfaceSolid
        stroke: node.tone(node.edge)
        strokeWidth: node.edgeWidth
    }

    // The texts scale with the world: drawn from distance fields, they stay
    // sharp at any zoom.
    Column {
        id: body
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 5
        Rectangle {
            width: badge.implicitWidth + 12
            height: 18
            radius: 9
            color: node.tone(node.mint ? Qt.rgba(Theme.mint.r, Theme.mint.g, Theme.mint.b, 0.16) : Theme.accentSoft)
            Text {
                id: badge
                anchors.centerIn: parent
                text: node.type
                color: node.tone(node.mint ? Theme.mint : Theme.accentBright)
                font.family: Theme.fontFamily
                font.pixelSize: 10
                font.weight: Font.DemiBold
                renderType: Text.QtRendering
                Accessible.ignored: true
            }
        }
        Text {
            width: parent.width
            text: node.title
            elide: Text.ElideRight
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Bold
            renderType: Text.QtRendering
            Accessible.ignored: true
        }
        Text {
            width: parent.width
            visible: text !== ""
            text: node.note
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 11
            lineHeight: 1.2
            renderType: Text.QtRendering
            Accessible.ignored: true
        }
    }

    // The input and output dots.
    Rectangle {
        x: -6
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        radius: 5
        color: Theme.surfaceSolid
        border.width: 2
        border.color: node.tone(Theme.accent)
    }
    Rectangle {
        x: parent.width - 4
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        radius: 5
        color: node.tone(Theme.accent)
    }

    MouseArea {
        anchors.fill: parent
        preventStealing: true
        function stagePoint(mouse) { return mapToItem(node.stage, mouse.x, mouse.y) }
        onPressed: (mouse) => { const p = stagePoint(mouse); node.pressedAt(p.x, p.y) }
        onPositionChanged: (mouse) => { const p = stagePoint(mouse); node.movedTo(p.x, p.y) }
        onReleased: node.released(true)
        onCanceled: node.released(false)
        onDoubleClicked: node.doubleClicked()
    }
}
