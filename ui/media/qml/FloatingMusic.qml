import QtQuick
import Lunobe.Core
import Lunobe.Media

// The music section of the floating card: the current track with its time,
// the progress slider, the three play modes and the transport. In the
// floating window it is a remote control: a seek only writes the shared
// position, which the main window's player follows.
Item {
    id: section
    objectName: "floatingMusic"
    required property MusicControl music

    function tint(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }

    MusicView {
        id: view
        music: section.music
    }

    implicitWidth: 320
    implicitHeight: view.hasTrack ? 128 : 58

    // No track yet.
    Row {
        visible: !view.hasTrack
        anchors.centerIn: parent
        spacing: 8
        IconPainter {
            anchors.verticalCenter: parent.verticalCenter
            name: "music"
            width: 15
            height: 15
            color: Theme.floatAccent
        }
        MusicLabel {
            anchors.verticalCenter: parent.verticalCenter
            text: "添加本地音乐后，可在这里控制播放"
            color: section.tint(Theme.floatText, 0.5)
            font.family: Theme.fontFamily
            font.pixelSize: Theme.floatingMeta
        }
    }

    Column {
        visible: view.hasTrack
        x: 12
        y: 8
        width: parent.width - 24
        spacing: 6

        Row {
            width: parent.width
            spacing: 9
            Rectangle {
                width: 32
                height: 32
                radius: 9
                color: view.color
                IconPainter {
                    anchors.centerIn: parent
                    name: "music"
                    width: 15
                    height: 15
                    color: "#ffffff"
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 41
                spacing: 2
                MusicLabel {
                    objectName: "floatingMusicTitle"
                    width: parent.width
                    text: view.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.floatText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.floatingTask
                    font.weight: Font.DemiBold
                }
                MusicLabel {
                    objectName: "floatingMusicTime"
                    text: view.progressLabel
                    color: section.tint(Theme.floatText, 0.5)
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.floatingMeta
                }
            }
        }

        MusicSlider {
            objectName: "floatingMusicProgress"
            width: parent.width
            from: 0
            to: view.sliderMax
            stepSize: 0.1
            value: view.sliderValue
            accessibleName: "悬浮窗音乐进度"
            trackColor: section.tint(Theme.floatText, 0.14)
            fillColor: Theme.floatAccent
            handleColor: Theme.floatAccent
            onMoved: section.music.onSeek(value)
        }

        Item {
            width: parent.width
            height: 34
            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                FloatingModeButton {
                    music: section.music
                    view: view
                    modeIndex: 0
                }
                FloatingModeButton {
                    music: section.music
                    view: view
                    modeIndex: 1
                }
                FloatingModeButton {
                    music: section.music
                    view: view
                    modeIndex: 2
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                MusicIconButton {
                    objectName: "floatingPrevious"
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "prev"
                    tip: "上一首"
                    ink: section.tint(Theme.floatText, 0.7)
                    hoverInk: Theme.floatText
                    hoverFill: section.tint(Theme.floatText, 0.1)
                    onClicked: section.music.onPrevious()
                }
                MusicIconButton {
                    objectName: "floatingPlay"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 34
                    implicitHeight: 34
                    iconName: view.playIcon
                    tip: view.playTip
                    ink: Theme.floatControlText
                    hoverInk: Theme.floatControlText
                    fill: Theme.floatControl
                    hoverFill: Theme.floatControl
                    onClicked: section.music.onPlayPause()
                }
                MusicIconButton {
                    objectName: "floatingNext"
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "next"
                    tip: "下一首"
                    ink: section.tint(Theme.floatText, 0.7)
                    hoverInk: Theme.floatText
                    hoverFill: section.tint(Theme.floatText, 0.1)
                    onClicked: section.music.onNext()
                }
            }
        }
    }
}
