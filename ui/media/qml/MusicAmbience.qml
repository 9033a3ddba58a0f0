import QtQuick
import Lunobe.Media

// The stage's back layers: three ambient glows drifting back and forth over
// 12 s, and in visual mode `pure` the ambience field: four blooms, four
// breathing rings round the centre, the wave and the particles. Every
// position is read from the stage's clock `t`.
Item {
    id: amb
    required property MusicPageModel page
    property real t: 0
    readonly property real twoPi: 2 * Math.PI
    readonly property real shorter: Math.min(width, height)
    readonly property color mixAC: Qt.rgba((page.toneA.r + page.toneC.r) / 2, (page.toneA.g + page.toneC.g) / 2,
                                           (page.toneA.b + page.toneC.b) / 2, 1)

    // 1. Ambient.
    MusicGlow {
        width: amb.shorter * 0.8
        height: width
        x: amb.width * 0.08 + amb.width * 0.08 * Math.sin(amb.twoPi * amb.t / 24)
        y: amb.height * 0.05 + amb.height * 0.05 * Math.cos(amb.twoPi * amb.t / 24)
        color: amb.page.toneA
        opacity: 0.32
    }
    MusicGlow {
        width: amb.shorter * 0.7
        height: width
        x: amb.width * 0.55 - amb.width * 0.07 * Math.sin(amb.twoPi * amb.t / 24)
        y: amb.height * 0.45 + amb.height * 0.04 * Math.sin(amb.twoPi * amb.t / 24)
        color: amb.page.toneC
        opacity: 0.26
    }
    MusicGlow {
        width: amb.shorter * 0.9
        height: width
        x: amb.width * 0.2 + amb.width * 0.06 * Math.cos(amb.twoPi * amb.t / 24)
        y: amb.height * 0.35 - amb.height * 0.05 * Math.cos(amb.twoPi * amb.t / 24)
        color: amb.page.toneB
        opacity: 0.3
    }

    // 2. The ambience field.
    Item {
        id: field
        anchors.fill: parent
        visible: amb.page.pure

        MusicGlow {
            width: amb.shorter * 0.95
            height: width
            x: amb.width * 0.02 + 30 * Math.sin(amb.twoPi * amb.t / 14)
            y: amb.height * 0.02 + 20 * Math.cos(amb.twoPi * amb.t / 14)
            scale: 1 + 0.08 * Math.sin(amb.twoPi * amb.t / 7)
            color: amb.page.toneA
            opacity: 0.34
        }
        MusicGlow {
            width: amb.shorter * 0.85
            height: width
            x: amb.width - width * 0.9 - 26 * Math.sin(amb.twoPi * amb.t / 16)
            y: amb.height * 0.1 + 24 * Math.sin(amb.twoPi * amb.t / 16)
            scale: 1 + 0.08 * Math.sin(amb.twoPi * (amb.t + 2) / 8)
            color: amb.page.toneC
            opacity: 0.3
        }
        MusicGlow {
            width: amb.shorter
            height: width
            x: amb.width * 0.25 + 34 * Math.cos(amb.twoPi * amb.t / 18)
            y: amb.height - height * 0.75 + 18 * Math.sin(amb.twoPi * amb.t / 18)
            scale: 1 + 0.06 * Math.sin(amb.twoPi * (amb.t + 4) / 9)
            color: amb.page.toneB
            opacity: 0.4
        }
        MusicGlow {
            width: amb.shorter * 0.6
            height: width
            x: (amb.width - width) / 2 + 40 * Math.sin(amb.twoPi * amb.t / 20)
            y: (amb.height - height) / 2 - 30 * Math.cos(amb.twoPi * amb.t / 20)
            scale: 1 + 0.1 * Math.sin(amb.twoPi * (amb.t + 1) / 6)
            color: amb.mixAC
            opacity: 0.3
        }

        // Rings round the centre that breathe one after another.
        MusicRing {
            t: amb.t
            index: 0
            base: amb.shorter * 0.54
            tone: amb.page.toneA
        }
        MusicRing {
            t: amb.t
            index: 1
            base: amb.shorter * 0.54
            tone: amb.page.toneC
        }
        MusicRing {
            t: amb.t
            index: 2
            base: amb.shorter * 0.54
            tone: amb.page.toneA
        }
        MusicRing {
            t: amb.t
            index: 3
            base: amb.shorter * 0.54
            tone: amb.page.toneC
        }

        MusicWave {
            anchors.verticalCenter: parent.verticalCenter
            x: parent.width * 0.06
            width: parent.width * 0.88
            height: 100
            t: amb.t
            colorA: amb.page.toneA
            colorB: amb.page.toneC
        }
        MusicParticles {
            anchors.fill: parent
            t: amb.t
            colorA: amb.page.toneA
            colorB: amb.page.toneC
        }
    }
}
