import QtQuick
import Qt5Compat.GraphicalEffects
import Lunobe.Core

// The music picture: the sculpture with a glowing centre above a row of 18
// swinging bars, which move only while the picture is on screen.
Item {
    id: music
    width: 380
    height: 380
    GuideSculpture {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 70
    }
    RectangularGlow {
        x: 175
        y: 140
        width: 30
        height: 30
        glowRadius: 16
        spread: 0.3
        cornerRadius: 30
        color: Qt.rgba(1, 1, 1, 0.65)
    }
    GuideBars {
        id: bars
        objectName: "guideBars"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 300
        width: implicitWidth
        height: 44
        topColor: Theme.mint
        bottomColor: Theme.accentBright
        NumberAnimation on phase {
            from: 0
            to: 1
            duration: 800
            loops: Animation.Infinite
            running: music.visible && music.Window.window !== null
                     && music.Window.visibility !== Window.Hidden
                     && music.Window.visibility !== Window.Minimized
        }
    }
}
