import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// One workflow of the list: the flow tile, title and node count with date;
// the current one highlighted; copy and delete at its right.
T.AbstractButton {
    id: item
    required property int index
    required property string title
    required property string subtitle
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
            id: tile
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: 10
            color: item.current ? Theme.accent : Theme.surfaceRaised
            Icon {
                anchors.centerIn: parent
                name: "flow"
                size: 18
                color: item.current ? "#ffffff" : Theme.accentBright
            }
        }
        Column {
            anchors.left: tile.right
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
            Text {
                width: parent.width
                text: item.subtitle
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
            BoardIconButton {
                objectName: "copyWorkflowButton"
                width: 26
                height: 26
                iconSize: 13
                iconName: "copy"
                tip: "复制"
                onClicked: item.copyRequested()
            }
            BoardIconButton {
                objectName: "deleteWorkflowButton"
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
