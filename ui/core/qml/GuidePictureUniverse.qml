import QtQuick
import Qt5Compat.GraphicalEffects
import Lunobe.Core

// The universe picture: two tilted elliptic orbits and five softly glowing
// square bodies, each with a bright dot.
Item {
    width: 380
    height: 380
    GuideShape {
        anchors.centerIn: parent
        width: 320
        height: 130
        rotation: -18
        color: Qt.rgba(1, 1, 1, 0.3)
        lineWidth: 1.5
    }
    GuideShape {
        anchors.centerIn: parent
        width: 250
        height: 200
        rotation: 34
        color: Qt.rgba(Theme.accentBright.r, Theme.accentBright.g, Theme.accentBright.b, 0.45)
        lineWidth: 1.5
    }
    Repeater {
        model: [{ x: 190, y: 190, side: 40 }, { x: 62, y: 150, side: 24 }, { x: 318, y: 232, side: 24 },
                { x: 138, y: 292, side: 22 }, { x: 258, y: 88, side: 26 }]
        Item {
            id: body
            required property var modelData
            x: body.modelData.x - width / 2
            y: body.modelData.y - height / 2
            width: body.modelData.side
            height: body.modelData.side
            RectangularGlow {
                anchors.fill: parent
                glowRadius: 12
                spread: 0.15
                cornerRadius: 18
                color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.55)
            }
            Rectangle {
                anchors.fill: parent
                radius: body.width / 4
                rotation: 45
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.accentBright }
                    GradientStop { position: 1; color: Theme.accent }
                }
            }
            Rectangle {
                anchors.centerIn: parent
                width: 6
                height: 6
                radius: 3
                color: "#ffffff"
            }
        }
    }
}
