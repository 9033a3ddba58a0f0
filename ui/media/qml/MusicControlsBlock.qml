import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Media

// The music page's progress, transport and sound rows.
Column {
    id: block
    required property MusicView view
    property bool immersive: false
    readonly property MusicControl music: view.music
    // Immersive, over the room's own light: white in a dark theme, the
    // theme's text over a light one.
    readonly property color ink: immersive && Theme.dark ? "#ffffff" : Theme.text
    readonly property color soft: immersive && Theme.dark ? Qt.rgba(1, 1, 1, 0.6) : Theme.muted

    spacing: 10

    // Progress.
    Row {
        width: parent.width
        spacing: 12
        MusicLabel {
            id: elapsed
            anchors.verticalCenter: parent.verticalCenter
            text: block.view.elapsedText
            color: block.soft
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
        MusicSlider {
            objectName: "musicProgress"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - elapsed.width - total.width - 24
            from: 0
            to: block.view.stageSliderMax
            stepSize: 0.1
            value: block.view.sliderValue
            accessibleName: "音乐进度"
            trackColor: block.immersive ? Qt.rgba(block.ink.r, block.ink.g, block.ink.b, 0.18) : Theme.lineStrong
            fillColor: block.immersive ? block.ink : Theme.accent
            handleColor: block.immersive ? block.ink : Theme.accentBright
            onMoved: block.music.onSeek(value)
        }
        MusicLabel {
            id: total
            anchors.verticalCenter: parent.verticalCenter
            text: block.view.totalText
            color: block.soft
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
    }

    // Transport.
    Item {
        width: parent.width
        height: 58
        T.AbstractButton {
            id: modeButton
            Accessible.onPressAction: modeButton.clicked()
            objectName: "musicModeCycle"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            implicitHeight: 32
            implicitWidth: modeRow.implicitWidth + 20
            hoverEnabled: true
            focusPolicy: Qt.TabFocus
            Accessible.role: Accessible.Button
            Accessible.name: block.view.modeAccessibleName
            onClicked: block.music.cyclePlayMode()
            background: Rectangle {
                radius: 10
                color: modeButton.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                border.width: 1
                border.color: modeButton.visualFocus ? Theme.accentBright : block.immersive ? Qt.rgba(block.ink.r, block.ink.g, block.ink.b, 0.16) : Theme.line
            }
            contentItem: Item {
                Row {
                    id: modeRow
                    anchors.centerIn: parent
                    spacing: 6
                    IconPainter {
                        anchors.verticalCenter: parent.verticalCenter
                        name: block.view.modeIcon
                        width: 14
                        height: 14
                        color: block.ink
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: block.view.modeLabel
                        color: block.soft
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                    }
                }
            }
            ShellToolTip {
                visible: modeButton.hovered
                text: block.view.modeTip
            }
        }
        Row {
            anchors.centerIn: parent
            spacing: 18
            MusicIconButton {
                objectName: "musicPrevious"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 38
                implicitHeight: 38
                iconSize: 17
                iconName: "prev"
                tip: "上一首"
                ink: block.soft
                hoverInk: block.ink
                hoverFill: Qt.rgba(1, 1, 1, 0.08)
                onClicked: block.music.onPrevious()
            }
            MusicIconButton {
                objectName: "musicPlay"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 56
                implicitHeight: 56
                iconSize: 22
                iconName: block.view.playIcon
                tip: block.view.playTip
                ink: block.immersive ? "#111114" : "#ffffff"
                hoverInk: ink
                fill: block.immersive ? "#ffffff" : Theme.accent
                hoverFill: block.immersive ? "#f0f0f5" : Theme.accentBright
                onClicked: block.music.onPlayPause()
            }
            MusicIconButton {
                objectName: "musicNext"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 38
                implicitHeight: 38
                iconSize: 17
                iconName: "next"
                tip: "下一首"
                ink: block.soft
                hoverInk: block.ink
                hoverFill: Qt.rgba(1, 1, 1, 0.08)
                onClicked: block.music.onNext()
            }
        }
    }

    // Sound.
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10
        IconPainter {
            anchors.verticalCenter: parent.verticalCenter
            name: "volume"
            width: 15
            height: 15
            color: block.soft
        }
        MusicSlider {
            objectName: "musicVolume"
            anchors.verticalCenter: parent.verticalCenter
            width: 160
            from: 0
            to: 1
            stepSize: 0.01
            value: block.view.volume
            accessibleName: "音量"
            trackColor: block.immersive ? Qt.rgba(block.ink.r, block.ink.g, block.ink.b, 0.18) : Theme.lineStrong
            fillColor: block.immersive ? block.ink : Theme.accent
            handleColor: block.immersive ? block.ink : Theme.accentBright
            onMoved: block.music.onVolume(value)
        }
        MusicLabel {
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            text: block.view.volumeText
            color: block.soft
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
    }
}
