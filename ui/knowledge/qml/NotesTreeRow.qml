import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A row of the notes tree: a folder heading with its collapse toggle and
// actions, or a note under it (highlighted when it is the open one).
Item {
    id: row
    required property bool heading
    required property string folder
    required property string title
    required property int noteRow
    required property bool current
    required property bool collapsed
    signal selected(int noteRow)
    signal toggled(string folder)
    signal renameRequested(string folder)
    signal removeRequested(string folder)

    implicitHeight: heading ? 36 : 32

    // Folder heading.
    Item {
        anchors.fill: parent
        visible: row.heading
        T.AbstractButton {
            id: toggle
            objectName: "folderToggle"
            x: 0
            width: parent.width - actions.width - 4
            height: parent.height
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: row.folder
            Accessible.checkable: true
            Accessible.checked: !row.collapsed
            Accessible.onPressAction: toggle.clicked()
            onClicked: row.toggled(row.folder)
            contentItem: Row {
                spacing: 6
                leftPadding: 4
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron"
                    size: 13
                    color: Theme.faint
                }
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "folder"
                    size: 15
                    color: Theme.accentBright
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: toggle.width - 50
                    text: row.folder
                    elide: Text.ElideRight
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
            }
            background: Rectangle {
                radius: 8
                color: toggle.hovered ? Theme.surfaceRaised : "transparent"
                border.width: toggle.visualFocus ? 1 : 0
                border.color: Theme.accent
            }
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            KnowledgeButton {
                objectName: "renameFolderButton"
                minHeight: 26
                iconSize: 13
                kind: "text"
                iconName: "edit"
                tip: "重命名文件夹"
                onClicked: row.renameRequested(row.folder)
            }
            KnowledgeButton {
                objectName: "removeFolderButton"
                minHeight: 26
                iconSize: 13
                kind: "text"
                iconName: "trash"
                tip: "删除文件夹"
                onClicked: row.removeRequested(row.folder)
            }
        }
    }

    // Note.
    T.AbstractButton {
        id: note
        objectName: "noteRow"
        visible: !row.heading
        anchors.fill: parent
        anchors.leftMargin: 14
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: row.title
        Accessible.checkable: true
        Accessible.checked: row.current
        Accessible.onPressAction: note.clicked()
        onClicked: row.selected(row.noteRow)
        contentItem: Row {
            spacing: 8
            leftPadding: 8
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "note"
                size: 14
                color: row.current ? Theme.accentBright : Theme.faint
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: note.width - 36
                text: row.title
                elide: Text.ElideRight
                color: row.current ? Theme.text : Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: row.current ? Font.DemiBold : Font.Normal
            }
        }
        background: Rectangle {
            radius: 8
            color: row.current ? Theme.accentSoft : note.hovered ? Theme.surfaceRaised : "transparent"
            border.width: note.visualFocus ? 1 : 0
            border.color: Theme.accent
        }
    }
}
