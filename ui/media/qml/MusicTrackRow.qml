import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Media

// A track of the library panel: its square (the playing mark or its place),
// title and artist, duration and remove button; the current track is
// highlighted. In manage mode a check box puts it in or out of the playlist.
T.AbstractButton {
    id: row
    Accessible.onPressAction: row.clicked()
    required property string trackId
    required property string title
    required property string artist
    required property string durationText
    required property string number
    required property color trackColor
    required property bool inPlaylist

    readonly property MusicTrackList list: ListView.view as MusicTrackList
    readonly property MusicPageModel page: list ? list.page : null
    readonly property MusicView view: list ? list.view : null
    readonly property bool manage: page ? page.manageMode : false
    readonly property bool current: view ? view.trackId === trackId : false

    width: ListView.view ? ListView.view.width : 0
    implicitHeight: 50
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: manage ? Accessible.CheckBox : Accessible.Button
    Accessible.name: title
    Accessible.description: artist + " " + durationText
    Accessible.checkable: manage
    Accessible.checked: manage ? inPlaylist : current
    onClicked: {
        if (manage)
            page.music.onTogglePlaylistTrack(page.music.activePlaylistId, trackId)
        else
            page.music.onSelect(trackId)
    }

    background: Rectangle {
        radius: 10
        color: row.current && !row.manage ? Theme.accentSoft : row.hovered ? Theme.surfaceRaised : "transparent"
        border.width: row.visualFocus ? 1 : 0
        border.color: Theme.accentBright
    }
    contentItem: Item {
        Rectangle {
            id: check
            visible: row.manage
            x: 6
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            radius: 5
            color: row.inPlaylist ? Theme.accent : "transparent"
            border.width: 1.4
            border.color: row.inPlaylist ? Theme.accent : Theme.lineStrong
            IconPainter {
                visible: row.inPlaylist
                anchors.centerIn: parent
                name: "check"
                width: 11
                height: 11
                color: "#ffffff"
            }
        }
        Rectangle {
            id: square
            x: row.manage ? check.x + check.width + 10 : 8
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            radius: 9
            color: row.trackColor
            Text {
                anchors.centerIn: parent
                text: row.current && row.view && row.view.playing ? "▮▮" : row.number
                color: "#ffffff"
                font.family: Theme.fontFamily
                font.pixelSize: 10
                font.weight: Font.DemiBold
            }
        }
        Column {
            anchors.left: square.right
            anchors.leftMargin: 10
            anchors.right: duration.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: row.title
                elide: Text.ElideRight
                color: row.current ? Theme.text : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: row.current ? Font.DemiBold : Font.Medium
            }
            Text {
                width: parent.width
                text: row.artist
                elide: Text.ElideRight
                color: Theme.faint
                font.family: Theme.fontFamily
                font.pixelSize: 10
            }
        }
        Text {
            id: duration
            anchors.right: remove.visible ? remove.left : parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.durationText
            color: Theme.faint
            font.family: Theme.fontFamily
            font.pixelSize: 10
        }
        MusicIconButton {
            id: remove
            objectName: "musicRemoveTrack"
            visible: !row.manage
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 26
            implicitHeight: 26
            iconSize: 13
            iconName: "trash"
            tip: row.page ? row.page.removeTip : ""
            onClicked: row.page.music.onRemove(row.trackId)
        }
    }
}
