import QtQuick
import Lunobe.Core

// Stands in for the first-run guide until it exists: a card over a dimmed
// window with a close button.
Rectangle {
    id: guide
    required property MainRoot root
    property string credit
    color: Qt.rgba(0.012, 0.02, 0.04, 0.58)

    MouseArea { anchors.fill: parent }  // keeps the pointer off the shell

    Rectangle {
        objectName: "guideCard"
        width: Math.min(420, parent.width - 34)
        height: 200
        anchors.centerIn: parent
        radius: 18
        color: Theme.surfaceSolid
        border.width: 1
        border.color: Theme.line

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 24
            spacing: 8
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: "WELCOME"
                color: Theme.faint
                font.family: Theme.fontFamily
                font.pixelSize: 9
                font.weight: Font.Bold
                font.letterSpacing: 1.8
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: guide.root ? guide.root.displayName : ""
                color: Theme.text
                font.family: Theme.headingFontFamily
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: guide.credit
                color: Theme.faint
                font.family: Theme.fontFamily
                font.pixelSize: 9
            }
        }

        Rectangle {
            objectName: "guideClose"
            width: 31
            height: 31
            radius: 9
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 18
            color: closeArea.containsMouse ? Theme.lineStrong : Theme.surfaceRaised
            Accessible.role: Accessible.Button
            Accessible.name: "关闭"
            Accessible.onPressAction: guide.root.closeGuide(false)
            IconPainter {
                anchors.centerIn: parent
                name: "close"
                width: 16
                height: width
                color: Theme.muted
            }
            MouseArea {
                id: closeArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: guide.root.closeGuide(false)
            }
        }
    }
}
