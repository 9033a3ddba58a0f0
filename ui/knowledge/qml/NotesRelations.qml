import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// One column of the relations strip: its heading and a chip per related
// note, or the hint when there is none.
Column {
    id: column
    property string heading
    property string hint
    property var chips
    signal pressed(string title, int row)

    spacing: 8

    KnowledgeText {
        text: column.heading
        color: Theme.faint
        font.family: Theme.fontFamily
        font.pixelSize: 9
        font.weight: Font.Bold
        font.letterSpacing: 1.8
    }
    KnowledgeText {
        objectName: "relationsHint"
        visible: chipRepeater.count === 0
        width: column.width
        text: column.hint
        wrapMode: Text.Wrap
        color: Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: 11
    }
    // One line of chips, scrolled sideways when they do not fit: a note with
    // thousands of links makes only the chips on screen.
    ListView {
        id: chipRepeater
        width: column.width
        height: count > 0 ? 28 : 0
        visible: count > 0
        orientation: ListView.Horizontal
        spacing: 6
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: column.chips
        delegate: T.AbstractButton {
            id: chip
            required property string title
            required property int noteRow
            required property bool link
            implicitHeight: 26
            implicitWidth: chipRow.implicitWidth + 20
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: title
            Accessible.onPressAction: chip.clicked()
            onClicked: () => column.pressed(chip.title, chip.noteRow)
            contentItem: Item {
                Row {
                    id: chipRow
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5
                    Icon {
                        visible: chip.link
                        anchors.verticalCenter: parent.verticalCenter
                        name: "link"
                        size: 12
                        color: Theme.accentBright
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, 220)
                        text: chip.title
                        elide: Text.ElideRight
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                    }
                }
            }
            background: Rectangle {
                radius: 8
                color: chip.hovered ? Theme.accentSoft : Theme.surfaceRaised
                border.width: 1
                border.color: chip.visualFocus ? Theme.accent : Theme.line
            }
        }
    }
}
