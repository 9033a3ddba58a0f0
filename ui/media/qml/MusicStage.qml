import QtQuick
import Lunobe.Core
import Lunobe.Media

// The stage of the music page, back to front: the ambient glows, the
// ambience field (visual mode `pure`), the scene, the immersive captions,
// the visual controls, the full-screen button and the now-playing column.
// One clock drives every moving part; it runs only while `animate` is on.
Item {
    id: stage
    required property MusicPageModel page
    required property MusicView view
    required property MusicLyrics lyrics
    property bool animate: false
    signal pickLyrics()

    readonly property bool immersive: page.immersive
    readonly property bool pure: page.pure
    // The immersive captions: white in a dark theme, the theme's text over a light one.
    readonly property color ink: Theme.dark ? "#ffffff" : Theme.text
    // The least height that shows the now-playing column whole, clear of
    // the controls at the top.
    readonly property real fitHeight: pure ? 580 : nowPlaying.implicitHeight + 100
    // Seconds of play shown so far; bindings below read the phases from it.
    property real t: 0
    FrameAnimation {
        running: stage.animate
        onTriggered: stage.t += frameTime
    }

    clip: true

    Rectangle {
        anchors.fill: parent
        radius: stage.immersive ? 0 : Theme.radius
        color: Qt.tint(Theme.dark ? "#07080d" : Theme.surfaceSolid,
                       Qt.rgba(stage.page.toneB.r, stage.page.toneB.g, stage.page.toneB.b, stage.immersive ? 0.22 : 0.14))
        border.width: stage.immersive ? 0 : 1
        border.color: Theme.line
    }
    // The large glow behind the stage.
    MusicGlow {
        anchors.centerIn: parent
        width: Math.max(parent.width, parent.height) * 0.9
        height: width
        color: stage.page.toneA
        opacity: 0.16
    }

    MusicAmbience {
        anchors.fill: parent
        page: stage.page
        t: stage.t
    }

    MusicScene {
        anchors.fill: parent
        page: stage.page
        opacity: stage.immersive ? (stage.pure ? 0.2 : 1) : 0.38
    }

    // Immersive captions.
    Column {
        visible: stage.immersive
        x: 30
        y: 28
        spacing: 4
        MusicLabel {
            text: stage.page.upperName
            color: stage.ink
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            font.letterSpacing: 3
        }
        MusicLabel {
            text: "PRIVATE LISTENING ROOM"
            color: Qt.rgba(stage.ink.r, stage.ink.g, stage.ink.b, 0.5)
            font.family: Theme.fontFamily
            font.pixelSize: 9
            font.letterSpacing: 2.4
        }
    }
    Column {
        visible: stage.immersive
        anchors.right: parent.right
        anchors.rightMargin: 90
        y: 28
        spacing: 4
        MusicLabel {
            anchors.right: parent.right
            text: "LOCAL / 05.3"
            color: stage.ink
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            font.letterSpacing: 2.4
        }
        MusicLabel {
            anchors.right: parent.right
            text: stage.page.layerCaption
            color: Qt.rgba(stage.ink.r, stage.ink.g, stage.ink.b, 0.5)
            font.family: Theme.fontFamily
            font.pixelSize: 9
            font.letterSpacing: 2.4
        }
    }

    MusicVisualControls {
        page: stage.page
        x: stage.immersive ? (parent.width - width) / 2 : 18
        y: stage.immersive ? 26 : 18
    }

    MusicFullScreenButton {
        objectName: "musicFullScreen"
        page: stage.page
        t: stage.t
        anchors.right: parent.right
        anchors.rightMargin: stage.immersive ? 28 : 18
        y: stage.immersive ? 26 : 18
    }

    // Mode `pure`: the caption of the track over the controls at the bottom
    // (over the frosted bar's place when immersive).
    Column {
        visible: stage.pure
        anchors.left: parent.left
        anchors.leftMargin: 32
        anchors.right: parent.right
        anchors.rightMargin: 32
        anchors.bottom: stage.immersive ? pureBarArea.top : pureControls.top
        anchors.bottomMargin: 22
        spacing: 6
        MusicLabel {
            text: stage.page.flowCaption
            color: Qt.rgba(stage.page.toneA.r, stage.page.toneA.g, stage.page.toneA.b, 0.9)
            font.family: Theme.fontFamily
            font.pixelSize: 10
            font.weight: Font.DemiBold
            font.letterSpacing: 2.4
        }
        MusicLabel {
            width: parent.width
            text: stage.view.title
            elide: Text.ElideRight
            color: Theme.text
            font.family: Theme.headingFontFamily
            font.pixelSize: 40
            font.weight: Font.Light
        }
        MusicLabel {
            text: stage.view.artist
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
    }
    MusicControlsBlock {
        id: pureControls
        visible: stage.pure && !stage.immersive
        anchors.left: parent.left
        anchors.leftMargin: 32
        anchors.right: parent.right
        anchors.rightMargin: 32
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 26
        view: stage.view
        immersive: false
    }

    // Immersive `pure`: a frosted bar that rises when the pointer rests on it.
    Item {
        id: pureBarArea
        visible: stage.pure && stage.immersive
        width: Math.min(720, parent.width * 0.74)
        height: pureBar.implicitHeight + 60
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        HoverHandler { id: barHover }
        readonly property bool raised: barHover.hovered || pureBar.activeFocus
        Rectangle {
            id: pureBar
            width: parent.width
            implicitHeight: barControls.implicitHeight + 28
            height: implicitHeight
            y: pureBarArea.raised ? parent.height - height - 44 : parent.height - height - 20
            opacity: pureBarArea.raised ? 1 : 0
            Behavior on y { NumberAnimation { duration: 450; easing.type: Easing.OutCubic } }
            Behavior on opacity { NumberAnimation { duration: 450 } }
            radius: 18
            color: Qt.rgba(0.06, 0.07, 0.1, 0.62)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.12)
            MusicControlsBlock {
                id: barControls
                x: 18
                y: 14
                width: parent.width - 36
                view: stage.view
                immersive: true
            }
        }
    }

    MusicNowPlaying {
        id: nowPlaying
        visible: !stage.pure
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: stage.immersive ? 10 : 24
        width: Math.min(parent.width - 64, 560)
        page: stage.page
        view: stage.view
        lyrics: stage.lyrics
        t: stage.t
        onPickLyrics: stage.pickLyrics()
    }
}
