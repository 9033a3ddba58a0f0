import QtQuick
import Qt5Compat.GraphicalEffects
import Lunobe.Core

// A node drawn over the plane: the current note's (white dot, brighter ring,
// a translucent card behind it, its folder) or the hovered one (enlarged,
// glowing, its folder shown). `at` is its centre on the stage.
Item {
    id: marker
    property point at
    property real zoom: 1
    property string title
    property string folder
    property bool current: false
    property bool hovered: false

    x: at.x
    y: at.y
    width: 0
    height: 0
    scale: zoom * (hovered ? 1.08 : 1)
    Behavior on scale { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
    Accessible.ignored: true

    Rectangle {
        visible: marker.current
        x: -14
        y: -16
        width: label.x + label.width + 26
        height: Math.max(32, label.height + 14)
        radius: 10
        color: Qt.rgba(Theme.surfaceSolid.r, Theme.surfaceSolid.g, Theme.surfaceSolid.b, 0.55)
        border.width: 1
        border.color: Qt.rgba(Theme.accentBright.r, Theme.accentBright.g, Theme.accentBright.b, 0.35)
    }
    RectangularGlow {
        x: -10
        y: -10
        width: 20
        height: 20
        glowRadius: 10
        spread: 0.2
        cornerRadius: 20
        color: Theme.accentBright
        opacity: marker.hovered ? 0.7 : marker.current ? 0.45 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }
    Rectangle {
        x: -7.5
        y: -7.5
        width: 15
        height: 15
        radius: 7.5
        color: "transparent"
        border.width: 1.4
        border.color: marker.current ? Theme.accentBright : Theme.accent
    }
    Rectangle {
        x: -3.5
        y: -3.5
        width: 7
        height: 7
        radius: 3.5
        color: marker.current ? "#ffffff" : Theme.accentBright
    }
    Column {
        id: label
        x: 13.5
        y: -titleText.height / 2
        Text {
            id: titleText
            width: Math.min(implicitWidth, 145)
            text: marker.title
            elide: Text.ElideRight
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 9
            font.weight: Font.Medium
        }
        Text {
            width: Math.min(implicitWidth, 145)
            text: marker.folder
            elide: Text.ElideRight
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 8
        }
    }
}
