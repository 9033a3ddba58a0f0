import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Media

// The music page without a track: where music comes from, and how to add it.
Item {
    id: empty
    required property MusicPageModel page
    signal browse()

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width, 560)
        height: column.implicitHeight + 72
        radius: Theme.radius
        color: Theme.surface
        border.width: 1
        border.color: Theme.line

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 72
            spacing: 12

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                radius: 32
                color: Theme.accentSoft
                border.width: 1
                border.color: Theme.lineStrong
                IconPainter {
                    anchors.centerIn: parent
                    name: "music"
                    width: 26
                    height: 26
                    color: Theme.accentBright
                }
            }
            MusicLabel {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "LOCAL MUSIC"
                color: Theme.faint
                font.family: Theme.fontFamily
                font.pixelSize: 10
                font.weight: Font.DemiBold
                font.letterSpacing: 2.4
            }
            MusicLabel {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: empty.page.emptyTitle
                wrapMode: Text.Wrap
                color: Theme.text
                font.family: Theme.headingFontFamily
                font.pixelSize: 24
                font.weight: Font.DemiBold
            }
            MusicLabel {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: empty.page.emptyText
                wrapMode: Text.Wrap
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 12
                lineHeight: 1.3
            }
            Item { width: 1; height: 6 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                MusicTextButton {
                    objectName: "musicAddPrimary"
                    text: "添加本地音乐"
                    iconName: "plus"
                    primary: true
                    onClicked: empty.page.addMusic()
                }
                MusicTextButton {
                    objectName: "musicAddBrowser"
                    visible: !empty.page.mobile
                    text: "浏览器方式添加"
                    onClicked: empty.browse()
                }
            }
        }
    }
}
