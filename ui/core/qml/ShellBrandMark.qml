import QtQuick
import Lunobe.Core

// The brand mark: a 34 px tile with 11 px corners holding two tilted,
// rounded outline sheets in light grey; the first one has an accent edge.
Rectangle {
    id: mark
    implicitWidth: 34
    implicitHeight: 34
    radius: 11
    border.width: 1
    border.color: Theme.lineStrong
    gradient: Gradient {
        GradientStop { position: 0; color: "#2b2c38" }
        GradientStop { position: 1; color: "#111218" }
    }
    Accessible.ignored: true

    readonly property color grey: "#d3d4dc"

    // Back sheet, leaning left, its left edge in the accent colour.
    Item {
        x: 6.5; y: 9.5; width: 12; height: 15.5
        rotation: -12
        Rectangle {
            anchors.fill: parent
            radius: 3.5
            color: "transparent"
            border.width: 1.6
            border.color: mark.grey
            opacity: 0.7
        }
        IconPainter {
            anchors.fill: parent
            canvas: Qt.size(width, height)
            color: Theme.accentBright
            strokeWidth: 1.8
            path: "M3.6 0.8A2.8 2.8 0 0 0 0.8 3.6L0.8 11.9A2.8 2.8 0 0 0 3.6 14.7"
        }
    }
    // Front sheet, leaning right.
    Rectangle {
        x: 15.5; y: 8; width: 12; height: 15.5
        rotation: 10
        radius: 3.5
        color: "transparent"
        border.width: 1.6
        border.color: mark.grey
        antialiasing: true
    }
}
