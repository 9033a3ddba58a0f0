import QtQuick
import Qt5Compat.GraphicalEffects
import Lunobe.Core

// The focus picture: a 170 px ring with a partial accent arc round "25" over
// "MIN", and a glowing line below with three glowing dots at 27, 50 and 73 %.
Item {
    width: 380
    height: 380
    GuideShape {
        id: ring
        x: 105
        y: 60
        width: 170
        height: 170
        color: Qt.rgba(1, 1, 1, 0.12)
        lineWidth: 8
    }
    GuideShape {
        anchors.fill: ring
        kind: "arc"
        startAngle: 0
        spanAngle: 250
        color: Theme.accentBright
        lineWidth: 8
    }
    Column {
        anchors.centerIn: ring
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "25"
            color: "#ffffff"
            font.family: Theme.fontFamily
            font.pixelSize: 54
            font.weight: Font.Bold
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "MIN"
            color: Qt.rgba(1, 1, 1, 0.6)
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.letterSpacing: 2.4
        }
    }
    RectangularGlow {
        anchors.fill: track
        glowRadius: 6
        spread: 0.2
        color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.5)
        cornerRadius: glowRadius
    }
    Rectangle {
        id: track
        x: 40
        y: 290
        width: 300
        height: 2
        radius: 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.5; color: Theme.accentBright }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Repeater {
        // 27, 50 and 73 % of the line.
        model: [40 + 81, 40 + 150, 40 + 219]
        Item {
            id: dot
            required property int modelData
            x: dot.modelData - 6
            y: 285
            width: 12
            height: 12
            RectangularGlow {
                anchors.fill: parent
                glowRadius: 8
                spread: 0.2
                cornerRadius: 14
                color: Qt.rgba(Theme.mint.r, Theme.mint.g, Theme.mint.b, 0.6)
            }
            Rectangle {
                anchors.fill: parent
                radius: 6
                color: Theme.mint
            }
        }
    }
}
