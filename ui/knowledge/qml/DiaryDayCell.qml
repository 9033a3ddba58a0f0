import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A day of the month grid: its number, the mood or weather glyph, the diary
// dot, the to-do dot and count (with its tooltip); the chosen day is filled.
// An empty cell before the 1st shows nothing.
Item {
    id: cell
    required property int day
    required property string dateKey
    required property string glyph
    required property bool hasText
    required property bool hasTodos
    required property bool allDone
    required property string countText
    required property string tooltip
    required property bool chosen
    required property string accessibleName
    signal picked(string key)

    T.AbstractButton {
        id: button
        objectName: "dayCell"
        visible: cell.day > 0
        anchors.fill: parent
        anchors.margins: 2
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: cell.accessibleName
        Accessible.checkable: true
        Accessible.checked: cell.chosen
        Accessible.onPressAction: button.clicked()
        onClicked: cell.picked(cell.dateKey)

        background: Rectangle {
            radius: 9
            color: cell.chosen ? Theme.accent : button.hovered ? Theme.surfaceRaised : "transparent"
            border.width: button.visualFocus ? 1 : 0
            border.color: Theme.accentBright
        }
        contentItem: Item {
            Text {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -2
                text: cell.day
                color: cell.chosen ? "#ffffff" : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: cell.chosen ? Font.Bold : Font.Normal
            }
            Text {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 3
                text: cell.glyph
                color: cell.chosen ? "#ffffff" : Theme.accentBright
                font.family: Theme.fontFamily
                font.pixelSize: 9
            }
            Rectangle {
                visible: cell.hasText
                x: 4
                y: parent.height - 8
                width: 4; height: 4; radius: 2
                color: Theme.mint
            }
            Rectangle {
                visible: cell.hasTodos
                x: parent.width - 8
                y: parent.height - 8
                width: 4; height: 4; radius: 2
                color: cell.allDone ? "#65d6a1" : Theme.accentBright
            }
            Text {
                objectName: "dayCount"
                visible: cell.hasTodos
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 1
                text: cell.countText
                color: cell.chosen ? "#ffffff" : Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 7
            }
        }
        ShellToolTip {
            visible: button.hovered && cell.tooltip !== ""
            text: cell.tooltip
        }
    }
}
