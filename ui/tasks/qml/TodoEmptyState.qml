import QtQuick
import Lunobe.Core

// What a list or the timeline shows when there is nothing in it.
Rectangle {
    id: empty
    property string heading
    property string note

    implicitHeight: column.implicitHeight + 72
    radius: Theme.radius
    color: "transparent"
    border.width: 1
    border.color: Theme.line

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 8
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            radius: 28
            color: Theme.accentSoft
            Icon {
                anchors.centerIn: parent
                name: "check"
                size: 28
                color: Theme.accentBright
            }
        }
        Item { width: 1; height: 4 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: empty.heading
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: Theme.text
            wrapMode: Text.Wrap
            font.family: Theme.headingFontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: TextWrap.keepEnd(empty.note)
            Accessible.role: Accessible.StaticText
            Accessible.name: empty.note
            color: Theme.muted
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }
}
