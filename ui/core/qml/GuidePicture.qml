import QtQuick
import Qt5Compat.GraphicalEffects
import Lunobe.Core

// The abstract picture of one guide step, drawn on a dark, faintly dotted
// panel with an accent glow in the middle. Only the shown step's picture is
// made.
Rectangle {
    id: picture
    property string kind: "welcome"
    property bool narrow: false

    radius: narrow ? 0 : 20
    color: "#0b0c14"
    clip: true
    Accessible.ignored: true

    // Faint dots every 18 px.
    ShellPatternPainter {
        anchors.fill: parent
        kind: "dots"
        color: Qt.rgba(1, 1, 1, 0.07)
        cell: 18
        lineWidth: 1
    }
    RadialGradient {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.34) }
            GradientStop { position: 0.45; color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.08) }
            GradientStop { position: 0.5; color: "transparent" }
        }
    }

    // Scales the drawings into short panels (the narrow layout's 190 px).
    readonly property real unit: Math.min(1, Math.min(width, height) / 380)

    Loader {
        anchors.centerIn: parent
        scale: picture.unit
        source: picture.kind === "focus" ? "GuidePictureFocus.qml"
              : picture.kind === "universe" ? "GuidePictureUniverse.qml"
              : picture.kind === "canvas" ? "GuidePictureCanvas.qml"
              : picture.kind === "music" ? "GuidePictureMusic.qml"
              : "GuidePictureWelcome.qml"
    }
}
