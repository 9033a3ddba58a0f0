import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Knowledge

// Reading mode: the reader's rows in a list that makes only the rows on
// screen; wiki links are buttons over their painted pills.
ListView {
    id: reader
    objectName: "notesReader"
    required property NotesPageModel notes

    clip: true
    topMargin: 19
    bottomMargin: 19
    leftMargin: 5
    rightMargin: 5
    boundsBehavior: Flickable.StopAtBounds
    model: notes.reader
    reuseItems: true
    Accessible.role: Accessible.List
    Accessible.name: "阅读模式"
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    delegate: Item {
        id: rowItem
        required property int index
        required property MarkdownModel document
        width: ListView.view.width - 10
        implicitHeight: painted.implicitHeight
        Accessible.role: Accessible.StaticText
        Accessible.name: painted.accessibleText

        MarkdownRowItem {
            id: painted
            width: parent.width
            height: implicitHeight
            model: rowItem.document
            row: rowItem.index
            pixelSize: Window.width > 0 && Window.width <= WindowLayout.narrowWidth ? 13 : 11
            fontFamily: Theme.fontFamily
            codeFontFamily: "monospace"
            textColor: Theme.text
            mutedColor: Theme.muted
            accentColor: Theme.accent
            accentBrightColor: Theme.accentBright
            accentSoftColor: Theme.accentSoft
            raisedColor: Theme.surfaceRaised
        }
        Repeater {
            model: painted.links
            delegate: T.AbstractButton {
                id: link
                required property var modelData
                x: modelData.x
                y: modelData.y
                width: modelData.width
                height: modelData.height
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.name: modelData.title
                Accessible.onPressAction: link.clicked()
                onClicked: () => painted.model.activate(link.modelData.title)
                background: Rectangle {
                    radius: 5
                    color: "#ffffff"
                    opacity: link.hovered ? 0.06 : 0
                    border.width: link.visualFocus ? 1 : 0
                    border.color: Theme.accentBright
                }
            }
        }
    }
}
