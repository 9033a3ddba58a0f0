import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Media

// The centred column of the graphic layer: the album art with its turning
// orbits and sculpture, the track copy, the lyrics, the spectrum and the
// controls; in immersive mode the hint how to leave.
Column {
    id: column
    required property MusicPageModel page
    required property MusicView view
    required property MusicLyrics lyrics
    property real t: 0
    readonly property bool immersive: page.immersive
    // The immersive texts: white in a dark theme, the theme's text over a light one.
    readonly property color ink: Theme.dark ? "#ffffff" : Theme.text
    signal pickLyrics()

    spacing: 14

    // Album art.
    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 190
        height: 190
        MusicOrbits {
            anchors.fill: parent
            rotation: (column.t * 360 / 16) % 360
            toneA: column.page.toneA
            toneB: column.page.toneB
            toneC: column.page.toneC
        }
        Rectangle {
            anchors.centerIn: parent
            width: 92
            height: 92
            radius: 24
            rotation: 30
            gradient: Gradient {
                GradientStop { position: 0; color: column.page.toneA }
                GradientStop { position: 1; color: column.page.toneB }
            }
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.3)
        }
        // The sculpture: two loops turning against each other, one pulsing.
        Rectangle {
            anchors.centerIn: parent
            width: 58
            height: 24
            radius: 12
            color: "transparent"
            border.width: 1.5
            border.color: Qt.rgba(1, 1, 1, 0.85)
            rotation: (column.t * 360 / 6) % 360
        }
        Rectangle {
            anchors.centerIn: parent
            width: 58
            height: 24
            radius: 12
            color: "transparent"
            border.width: 1.5
            border.color: Qt.rgba(1, 1, 1, 0.6)
            rotation: 60 - (column.t * 360 / 8) % 360
        }
        Rectangle {
            anchors.centerIn: parent
            width: 30
            height: 30
            radius: 15
            color: "transparent"
            border.width: 1.5
            border.color: Qt.rgba(1, 1, 1, 0.7)
            scale: 0.85 + 0.2 * (0.5 - 0.5 * Math.cos(2 * Math.PI * column.t / 2.4))
        }
        Rectangle {
            anchors.centerIn: parent
            width: 8
            height: 8
            radius: 4
            color: "#ffffff"
        }
    }

    // Track copy.
    Column {
        width: parent.width
        spacing: 5
        MusicLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "NOW PLAYING · LOCAL"
            color: Qt.rgba(column.page.toneA.r, column.page.toneA.g, column.page.toneA.b, 0.9)
            font.family: Theme.fontFamily
            font.pixelSize: 10
            font.weight: Font.DemiBold
            font.letterSpacing: 2.4
        }
        MusicLabel {
            objectName: "musicTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: column.view.title
            elide: Text.ElideRight
            color: column.immersive ? column.ink : Theme.text
            font.family: Theme.headingFontFamily
            font.pixelSize: 26
            font.weight: Font.DemiBold
        }
        MusicLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            text: column.view.artist
            color: column.immersive && Theme.dark ? Qt.rgba(1, 1, 1, 0.6) : Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        MusicTextButton {
            objectName: "musicLyricsPicker"
            anchors.horizontalCenter: parent.horizontalCenter
            implicitHeight: 26
            fontSize: 10
            text: "加载 LRC 歌词"
            onClicked: column.pickLyrics()
        }
    }

    // Lyrics.
    Column {
        objectName: "musicLyrics"
        width: parent.width
        spacing: 4
        MusicLabel {
            objectName: "musicLyricsCurrent"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: column.lyrics.currentLine
            elide: Text.ElideRight
            color: column.immersive ? column.ink : Theme.text
            font.family: Theme.headingFontFamily
            font.pixelSize: 16
        }
        MusicLabel {
            objectName: "musicLyricsNext"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: column.lyrics.nextLine
            elide: Text.ElideRight
            color: column.immersive && Theme.dark ? Qt.rgba(1, 1, 1, 0.5) : Theme.faint
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.letterSpacing: 1
        }
    }

    MusicSpectrum {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 28 * 8
        height: column.immersive ? 44 : 28
        t: column.t
        immersive: column.immersive
        colorA: column.immersive ? column.view.color : column.page.toneA
        colorB: column.immersive ? column.view.color : column.page.toneC
    }

    MusicControlsBlock {
        width: parent.width
        view: column.view
        immersive: column.immersive
    }

    Row {
        visible: column.immersive
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: escText.implicitWidth + 12
            height: 20
            radius: 5
            color: Qt.rgba(column.ink.r, column.ink.g, column.ink.b, 0.1)
            border.width: 1
            border.color: Qt.rgba(column.ink.r, column.ink.g, column.ink.b, 0.3)
            MusicLabel {
                id: escText
                anchors.centerIn: parent
                text: "ESC"
                color: column.ink
                font.family: Theme.fontFamily
                font.pixelSize: 9
                font.weight: Font.DemiBold
            }
        }
        MusicLabel {
            anchors.verticalCenter: parent.verticalCenter
            text: " 退出沉浸 · 音乐始终留在本地"
            color: Qt.rgba(column.ink.r, column.ink.g, column.ink.b, 0.55)
            font.family: Theme.fontFamily
            font.pixelSize: 10
        }
    }
}
