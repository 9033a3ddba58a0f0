import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Media

// The library beside the stage: heading with the add actions, the playlist
// rail, the track list (or the manage list) and the focus row.
Rectangle {
    id: panel
    required property MusicPageModel page
    required property MusicView view
    readonly property MusicControl music: page.music
    readonly property int railWidth: MusicLayout.railWidth(Window.width)
    signal browse()

    radius: Theme.radius
    color: Theme.surface
    border.width: 1
    border.color: Theme.line

    // Heading.
    Item {
        id: heading
        x: 18
        y: 16
        width: parent.width - 36
        height: 46
        Column {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            MusicLabel {
                text: "MUSIC LIBRARY"
                color: Theme.faint
                font.family: Theme.fontFamily
                font.pixelSize: 9
                font.weight: Font.DemiBold
                font.letterSpacing: 2.2
            }
            MusicLabel {
                objectName: "musicActiveName"
                text: panel.page.activeName
                color: Theme.text
                font.family: Theme.headingFontFamily
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            MusicTextButton {
                objectName: "musicAdd"
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: 30
                text: "添加音乐 ＋"
                onClicked: panel.page.addMusic()
            }
            MusicIconButton {
                objectName: "musicAddBrowserIcon"
                anchors.verticalCenter: parent.verticalCenter
                visible: !panel.page.mobile
                iconName: "folder"
                tip: "浏览器方式添加"
                cornerRadius: 10
                fill: Theme.surface
                onClicked: panel.browse()
            }
        }
    }

    // The rail of playlists.
    Rectangle {
        id: rail
        x: 12
        y: heading.y + heading.height + 12
        width: panel.railWidth
        height: focusRow.y - y - 12
        radius: 12
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.16 : 0.03)
        Item {
            id: railHead
            width: parent.width
            height: 34
            MusicLabel {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: "歌单"
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
            MusicIconButton {
                objectName: "musicNewPlaylist"
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 24
                implicitHeight: 24
                iconSize: 12
                iconName: "plus"
                tip: "新建歌单"
                onClicked: panel.page.openCreate()
            }
        }
        MusicPlaylistEntry {
            id: allEntry
            objectName: "musicAllEntry"
            x: 4
            y: railHead.height
            width: parent.width - 8
            page: panel.page
            playlistId: "all"
            name: "全部音乐"
            countText: panel.page.libraryCountText
            active: !panel.page.playlistActive
            iconName: "music"
            removable: false
        }
        MusicPlaylistList {
            objectName: "musicPlaylistList"
            x: 4
            y: allEntry.y + allEntry.height + 2
            width: parent.width - 8
            height: parent.height - y - 4
            page: panel.page
            delegate: MusicPlaylistRow {}
        }
    }

    // The list beside the rail.
    Item {
        id: listArea
        x: rail.x + rail.width + 10
        y: rail.y
        width: parent.width - x - 12
        height: rail.height

        Item {
            id: toolbar
            visible: panel.page.playlistActive
            width: parent.width
            height: visible ? 34 : 0
            MusicLabel {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: "当前歌单"
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }
            MusicTextButton {
                objectName: "musicManage"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: 26
                fontSize: 11
                text: panel.page.manageButtonText
                primary: panel.page.manageMode
                onClicked: panel.page.toggleManage()
            }
        }
        Item {
            id: manageHeading
            visible: panel.page.manageMode
            y: toolbar.height
            width: parent.width
            height: visible ? 26 : 0
            MusicLabel {
                objectName: "musicManageHeading"
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                text: panel.page.manageHeading
                elide: Text.ElideRight
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }
        }
        MusicTrackList {
            id: tracks
            objectName: "musicTrackList"
            y: toolbar.height + manageHeading.height
            width: parent.width
            height: parent.height - y
            page: panel.page
            view: panel.view
            delegate: MusicTrackRow {}
        }
        Column {
            objectName: "musicListEmpty"
            visible: panel.page.listEmpty && !panel.page.manageMode && panel.page.playlistActive
            anchors.centerIn: tracks
            spacing: 8
            IconPainter {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "playlist"
                width: 26
                height: 26
                color: Theme.faint
            }
            MusicLabel {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "这个歌单还是空的"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            MusicLabel {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "点击“管理歌曲”把音乐放进来"
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }
        }
    }

    // Focus music.
    Rectangle {
        id: focusRow
        x: 12
        width: parent.width - 24
        height: 56
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        radius: 12
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.16 : 0.03)
        border.width: 1
        border.color: Theme.line
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            IconPainter {
                anchors.verticalCenter: parent.verticalCenter
                name: "timer"
                width: 17
                height: 17
                color: Theme.accentBright
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                MusicLabel {
                    text: "专注联动"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
                MusicLabel {
                    text: "番茄钟开始时自动播放当前音乐"
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                }
            }
        }
        MusicSwitch {
            objectName: "musicFocusSwitch"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            checked: panel.music.autoFocus
            accessibleName: "专注联动"
            onToggled: panel.music.onAutoFocus(checked)
        }
    }
}
