import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Media

// An entry of the playlist rail: icon, name and count; the active one is
// highlighted; a playlist shows its remove button on hover.
T.AbstractButton {
    id: entry
    Accessible.onPressAction: entry.clicked()
    property MusicPageModel page
    required property string playlistId
    required property string name
    required property string countText
    required property bool active
    property string iconName
    property bool removable

    implicitHeight: 36
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.RadioButton
    Accessible.name: name
    Accessible.description: countText
    Accessible.checkable: true
    Accessible.checked: active
    onClicked: page.selectPlaylist(playlistId)

    background: Rectangle {
        radius: 9
        color: entry.active ? Theme.accentSoft : entry.hovered ? Theme.surfaceRaised : "transparent"
        border.width: entry.visualFocus ? 1 : 0
        border.color: Theme.accentBright
    }
    contentItem: Item {
        IconPainter {
            id: icon
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            name: entry.iconName
            width: 13
            height: 13
            color: entry.active ? Theme.accentBright : Theme.muted
        }
        Text {
            anchors.left: icon.right
            anchors.leftMargin: 6
            anchors.right: count.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: entry.name
            elide: Text.ElideRight
            color: entry.active ? Theme.text : Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: entry.active ? Font.DemiBold : Font.Normal
        }
        Text {
            id: count
            visible: !remove.visible
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: entry.countText
            color: Theme.faint
            font.family: Theme.fontFamily
            font.pixelSize: 10
        }
        MusicIconButton {
            id: remove
            objectName: "musicRemovePlaylist"
            visible: entry.removable && (entry.hovered || entry.visualFocus || visualFocus)
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 20
            implicitHeight: 20
            iconSize: 10
            iconName: "close"
            tip: "删除歌单（不会删除音乐）"
            onClicked: entry.page.askDeletePlaylist(entry.playlistId)
        }
    }
}
