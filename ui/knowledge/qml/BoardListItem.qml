import QtQuick
import QtQuick.Templates as T
import Lunobe.Knowledge
import Lunobe.Core

// One board of the list: its thumbnail, title and count with date; the
// current one highlighted. Pressing it makes it current; copy and delete at
// its right. Pressing it clicks; the page chooses the board.
T.AbstractButton {
    id: item
    required property int index
    required property string title
    required property string subtitle
    required property var thumbnail
    required property bool current

    signal copyRequested()
    signal deleteRequested()

    implicitHeight: 58
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    text: title
    Accessible.role: Accessible.ListItem
    Accessible.name: title + " " + subtitle
    Accessible.selectable: true
    Accessible.selected: current
    Accessible.onPressAction: item.clicked()

    background: Rectangle {
        radius: 12
        color: item.current ? Theme.accentSoft : item.hovered ? Theme.surfaceRaised : "transparent"
        border.width: item.current || item.visualFocus ? 1 : 0
        border.color: item.visualFocus ? Theme.accent : Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
    }

    contentItem: Item {
        Rectangle {
            id: frame
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 58
            height: 36
            radius: 6
            color: Theme.dark ? "#10121a" : "#ffffff"
            border.width: 1
            border.color: Theme.line
            clip: true
            BoardThumbnail {
                anchors.fill: parent
                image: item.thumbnail
            }
        }
        Column {
            anchors.left: frame.right
            anchors.leftMargin: 10
            anchors.right: actions.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                width: parent.width
                text: item.title
                elide: Text.ElideRight
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
            // The date goes to a second line where the row is too narrow.
            Text {
                width: parent.width
                text: item.subtitle
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.faint
                font.family: Theme.fontFamily
                font.pixelSize: 10
                Accessible.ignored: true
            }
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0
            BoardIconButton {
                objectName: "copyBoardButton"
                width: 26
                height: 26
                iconSize: 13
                iconName: "copy"
                tip: "复制"
                onClicked: item.copyRequested()
            }
            BoardIconButton {
                objectName: "deleteBoardButton"
                width: 26
                height: 26
                iconSize: 13
                iconName: "trash"
                tip: "删除"
                danger: true
                onClicked: item.deleteRequested()
            }
        }
    }
}
