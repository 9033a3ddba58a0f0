import QtQuick
import Lunobe.Core

// Every icon at 19 px and 48 px with its name, in the current theme.
Rectangle {
    id: sheet
    property string themeMode: "dark"
    property string themeStyle: "tech"
    Component.onCompleted: Theme.apply(themeMode, themeStyle)

    color: Theme.bg
    width: 1200
    height: 560

    Text {
        x: 16; y: 10
        text: Theme.mode + " / " + Theme.style
        color: Theme.muted
        font.pixelSize: 12
    }

    Grid {
        x: 16; y: 34
        columns: 10
        columnSpacing: 8
        rowSpacing: 8
        Repeater {
            model: Icons.names
            delegate: Rectangle {
                required property string modelData
                width: 109; height: 120
                radius: 10
                color: Theme.surfaceSolid
                border.color: Theme.line
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 14
                    spacing: 14
                    Icon { name: modelData; size: 19; anchors.verticalCenter: parent.verticalCenter }
                    Icon { name: modelData; size: 48; color: Theme.accentBright }
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 10
                    text: modelData
                    color: Theme.muted
                    font.pixelSize: 12
                }
            }
        }
    }
}
