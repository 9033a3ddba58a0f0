import QtQuick
import Qt5Compat.GraphicalEffects
import Lunobe.Core

// A small picture of a page in one style: a tall block on the left, two on
// the right, the upper one in the highlight colour (glowing in the neon
// style, over a 10 px grid of faint cyan lines).
Rectangle {
    id: preview
    property color background
    property color block
    property color highlight
    property bool grid: false

    radius: 8
    color: background
    clip: true
    Accessible.ignored: true

    ShellPatternPainter {
        anchors.fill: parent
        visible: preview.grid
        kind: "grid"
        color: Qt.rgba(0.333, 1, 0.894, 0.09)
        cell: 10
        lineWidth: 1
    }

    readonly property real pad: 9
    Rectangle {
        id: tall
        x: preview.pad
        y: preview.pad
        width: Math.round((preview.width - 3 * preview.pad) * 0.38)
        height: preview.height - 2 * preview.pad
        radius: 5
        color: preview.block
    }
    RectangularGlow {
        anchors.fill: upper
        visible: preview.grid
        glowRadius: 6
        spread: 0.1
        cornerRadius: upper.radius + glowRadius
        color: Qt.rgba(preview.highlight.r, preview.highlight.g, preview.highlight.b, 0.55)
    }
    Rectangle {
        id: upper
        x: tall.x + tall.width + preview.pad
        y: preview.pad
        width: preview.width - x - preview.pad
        height: Math.round((preview.height - 3 * preview.pad) * 0.45)
        radius: 5
        color: preview.highlight
    }
    Rectangle {
        x: upper.x
        y: upper.y + upper.height + preview.pad
        width: upper.width
        height: preview.height - y - preview.pad
        radius: 5
        color: preview.block
    }
}
