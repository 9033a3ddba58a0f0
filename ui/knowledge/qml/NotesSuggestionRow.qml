import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A row of the link suggestions: the link icon, the title and, faint at the
// right, the folder. Pressing it leaves the editor its focus.
T.AbstractButton {
    id: row
    required property string title
    required property string folder
    signal chosen(string title)

    implicitHeight: 30
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: folder
    Accessible.onPressAction: row.clicked()
    onClicked: row.chosen(row.title)

    contentItem: Item {
        Icon {
            id: linkIcon
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            name: "link"
            size: 13
            color: Theme.accentBright
        }
        Text {
            anchors.left: linkIcon.right
            anchors.leftMargin: 7
            anchors.right: folderText.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.title
            elide: Text.ElideRight
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        Text {
            id: folderText
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 80)
            text: row.folder
            elide: Text.ElideRight
            color: Theme.faint
            font.family: Theme.fontFamily
            font.pixelSize: 10
        }
    }
    background: Rectangle {
        radius: 7
        color: row.hovered || row.down ? Theme.accentSoft : "transparent"
    }
}
