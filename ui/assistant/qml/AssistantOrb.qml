import QtQuick
import Qt5Compat.GraphicalEffects
import Lunobe.Core
import Lunobe.Assistant

// The orb stage: a light core of three rotating elliptic orbits, two ribbons
// and a bright centre; a wave of 24 thin bars; the status caption. The core
// breathes slowly, pulses faster while listening and swells while speaking;
// the bars move only while listening or speaking. Nothing runs while the
// stage is not seen (`live`).
Item {
    id: stage
    // "idle", "listening" or "speaking".
    property string coreState: "idle"
    property bool waveMoving: false
    property string caption
    property real size: 290
    property bool live: true

    readonly property color glowColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.42)

    implicitWidth: size
    implicitHeight: core.height + 18 + wave.height + 12 + captionText.implicitHeight

    component Orbit: Item {
        id: orbit
        property real span: 0.9
        property real flatness: 0.36
        property real tilt: 0
        property int period: 16000
        property bool clockwise: true
        property real lineWidth: 1.4
        property color lineColor: Theme.accentBright
        property real lineOpacity: 0.7
        property bool satellite: true
        property bool live: true

        anchors.fill: parent
        rotation: tilt
        Item {
            id: spinner
            anchors.fill: parent
            RotationAnimator on rotation {
                from: orbit.clockwise ? 0 : 360
                to: orbit.clockwise ? 360 : 0
                duration: orbit.period
                loops: Animation.Infinite
                running: orbit.live
            }
            Item {
                width: parent.width * orbit.span
                height: width
                anchors.centerIn: parent
                transform: Scale {
                    origin.x: orbit.width * orbit.span / 2
                    origin.y: orbit.width * orbit.span / 2
                    yScale: orbit.flatness
                }
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: "transparent"
                    border.width: orbit.lineWidth / orbit.flatness
                    border.color: orbit.lineColor
                    opacity: orbit.lineOpacity
                    antialiasing: true
                }
                Rectangle {
                    visible: orbit.satellite
                    width: 7
                    height: 7 / orbit.flatness
                    radius: 3.5
                    x: parent.width - width / 2
                    y: parent.height / 2 - height / 2
                    color: Theme.accentBright
                    antialiasing: true
                }
            }
        }
    }

    Item {
        id: core
        objectName: "assistantCore"
        width: stage.size
        height: stage.size
        anchors.horizontalCenter: parent.horizontalCenter

        Item {
            id: body
            anchors.fill: parent

            // The soft light behind everything.
            RadialGradient {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0.0; color: stage.glowColor }
                    GradientStop { position: 0.32; color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.14) }
                    GradientStop { position: 0.5; color: "transparent" }
                }
            }

            // Two ribbons: broad, faint bands.
            Orbit {
                live: stage.live
                span: 0.84; flatness: 0.2; tilt: 24; period: 30000; clockwise: false
                lineWidth: 9; lineColor: Theme.accent; lineOpacity: 0.2; satellite: false
            }
            Orbit {
                live: stage.live
                span: 0.74; flatness: 0.24; tilt: -32; period: 36000
                lineWidth: 7; lineColor: Theme.accentBright; lineOpacity: 0.16; satellite: false
            }

            // Three orbits.
            Orbit { live: stage.live; span: 0.94; flatness: 0.34; tilt: 0; period: 18000 }
            Orbit { live: stage.live; span: 0.8; flatness: 0.42; tilt: 60; period: 23000; clockwise: false; lineOpacity: 0.55 }
            Orbit { live: stage.live; span: 0.87; flatness: 0.3; tilt: -58; period: 27000; lineOpacity: 0.45 }

            // The bright centre.
            RadialGradient {
                width: parent.width * 0.36
                height: width
                anchors.centerIn: parent
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "#ffffff" }
                    GradientStop { position: 0.22; color: Qt.lighter(Theme.accentBright, 1.25) }
                    GradientStop { position: 0.5; color: Qt.rgba(Theme.accentBright.r, Theme.accentBright.g, Theme.accentBright.b, 0.0) }
                }
            }
        }

        // Breathing while idle, a faster pulse while listening, a swell to
        // the rhythm of speech while speaking.
        SequentialAnimation {
            running: stage.live && stage.coreState === "idle"
            loops: Animation.Infinite
            ScaleAnimator { target: body; from: 1; to: 1.035; duration: 1800; easing.type: Easing.InOutSine }
            ScaleAnimator { target: body; from: 1.035; to: 1; duration: 1800; easing.type: Easing.InOutSine }
        }
        SequentialAnimation {
            running: stage.live && stage.coreState === "listening"
            loops: Animation.Infinite
            ScaleAnimator { target: body; from: 1; to: 1.08; duration: 420; easing.type: Easing.InOutSine }
            ScaleAnimator { target: body; from: 1.08; to: 1; duration: 420; easing.type: Easing.InOutSine }
        }
        SequentialAnimation {
            running: stage.live && stage.coreState === "speaking"
            loops: Animation.Infinite
            ScaleAnimator { target: body; from: 1; to: 1.13; duration: 260; easing.type: Easing.OutQuad }
            ScaleAnimator { target: body; from: 1.13; to: 1.03; duration: 240; easing.type: Easing.InQuad }
            ScaleAnimator { target: body; from: 1.03; to: 1.1; duration: 200; easing.type: Easing.OutQuad }
            ScaleAnimator { target: body; from: 1.1; to: 1; duration: 320; easing.type: Easing.InOutSine }
        }
    }

    // 24 thin bars; still unless listening or speaking.
    WaveBars {
        id: wave
        objectName: "assistantWave"
        anchors.top: core.bottom
        anchors.topMargin: 18
        anchors.horizontalCenter: parent.horizontalCenter
        moving: stage.waveMoving
        color: Theme.accentBright
        NumberAnimation {
            target: wave
            property: "phase"
            from: 0
            to: 2 * Math.PI
            duration: stage.coreState === "listening" ? 700 : 1000
            loops: Animation.Infinite
            running: stage.live && stage.waveMoving
        }
    }

    Text {
        id: captionText
        objectName: "assistantStatusCaption"
        anchors.top: wave.bottom
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        text: stage.caption
        color: Theme.accentBright
        font.family: Theme.fontFamily
        font.pixelSize: 10
        font.weight: Font.Bold
        font.letterSpacing: 3.2
    }
}
