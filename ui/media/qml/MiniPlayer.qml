import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Media

// The bar along the bottom of the main window's workspace: the current
// track (opens the music page), the play modes and transport, the progress
// and the volume. Shown whenever there is a current track.
Item {
    id: bar
    objectName: "miniPlayer"
    required property MainRoot root
    required property MusicControl music

    MusicView {
        id: view
        music: bar.music
    }
    readonly property var columns: MusicLayout.miniColumns(Window.width)

    visible: view.hasTrack
    implicitHeight: view.hasTrack ? 55 : 0

    Rectangle {
        anchors.fill: parent
        color: Theme.sidebar
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.line
        }
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16

        // Track: opens the music page.
        T.AbstractButton {
            id: trackButton
            Accessible.onPressAction: trackButton.clicked()
            objectName: "miniTrack"
            width: bar.columns[0]
            height: parent.height
            hoverEnabled: true
            focusPolicy: Qt.TabFocus
            Accessible.role: Accessible.Button
            Accessible.name: view.title
            Accessible.description: view.artist
            onClicked: bar.root.currentPage = "music"
            contentItem: Row {
                spacing: 10
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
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
                    width: trackButton.width - 52
                    spacing: 2
                    Text {
                        width: parent.width
                        text: view.title
                        elide: Text.ElideRight
                        color: trackButton.hovered ? Theme.accentBright : Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                    Text {
                        width: parent.width
                        text: view.artist
                        elide: Text.ElideRight
                        color: Theme.faint
                        font.family: Theme.fontFamily
                        font.pixelSize: 10
                    }
                }
            }
        }

        // Controls.
        Item {
            width: bar.columns[1]
            height: parent.height
            Row {
                anchors.centerIn: parent
                spacing: 3
                MiniModeButton {
                    anchors.verticalCenter: parent.verticalCenter
                    music: bar.music
                    view: view
                    modeIndex: 0
                }
                MiniModeButton {
                    anchors.verticalCenter: parent.verticalCenter
                    music: bar.music
                    view: view
                    modeIndex: 1
                }
                MiniModeButton {
                    anchors.verticalCenter: parent.verticalCenter
                    music: bar.music
                    view: view
                    modeIndex: 2
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: 18
                    color: Theme.line
                }
                MusicIconButton {
                    objectName: "miniPrevious"
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "prev"
                    tip: "上一首"
                    accessibleName: "底部上一首"
                    onClicked: bar.music.onPrevious()
                }
                MusicIconButton {
                    objectName: "miniPlay"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 34
                    implicitHeight: 34
                    iconName: view.playIcon
                    tip: view.playTip
                    ink: "#ffffff"
                    hoverInk: "#ffffff"
                    fill: Theme.accent
                    hoverFill: Theme.accentBright
                    onClicked: bar.music.onPlayPause()
                }
                MusicIconButton {
                    objectName: "miniNext"
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "next"
                    tip: "下一首"
                    accessibleName: "底部下一首"
                    onClicked: bar.music.onNext()
                }
            }
        }

        // Progress.
        Item {
            width: Math.max(bar.columns[2], parent.width - bar.columns[0] - bar.columns[1] - bar.columns[3])
            height: parent.height
            MusicSlider {
                id: progress
                objectName: "miniProgress"
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.right: timeLabel.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                from: 0
                to: view.sliderMax
                stepSize: 0.1
                value: view.sliderValue
                accessibleName: "底部音乐进度"
                onMoved: bar.music.onSeek(value)
            }
            MusicLabel {
                id: timeLabel
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: view.progressLabel
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 10
            }
        }

        // Volume, shown only.
        Item {
            width: bar.columns[3]
            height: parent.height
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                IconPainter {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "volume"
                    width: 14
                    height: 14
                    color: Theme.muted
                }
                MusicLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.volumeText
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                }
            }
        }
    }
}
