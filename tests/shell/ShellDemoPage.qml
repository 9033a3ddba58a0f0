import QtQuick
import Lunobe.Core

// A stand-in page for screenshots: a tall column of cards, so the content
// area scrolls and runs under the narrow layout's bottom bar.
Item {
    id: page
    property var root
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width
        spacing: 14
        Repeater {
            model: 8
            Rectangle {
                required property int index
                width: column.width
                height: 120
                radius: Theme.radius
                color: Theme.surface
                border.width: 1
                border.color: Theme.line
                Rectangle {
                    x: 18; y: 18
                    width: 160 + 40 * (parent.index % 3)
                    height: 14
                    radius: 7
                    color: parent.index % 2 ? Theme.accent : Theme.mint
                }
                Text {
                    x: 18; y: 48
                    text: root ? root.pageLabel + " · " + (parent.index + 1) : ""
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }
    }
}
