import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Media

// The mode switch (ambience layer or graphic layer) and the palette switch.
Row {
    id: controls
    required property MusicPageModel page
    spacing: 14

    Rectangle {
        objectName: "musicModeSwitch"
        width: modes.implicitWidth + 8
        height: 46
        radius: 14
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.28 : 0.08)
        border.width: 1
        border.color: Theme.line
        Accessible.role: Accessible.Grouping
        Accessible.name: "音乐视觉层"
        Row {
            id: modes
            anchors.centerIn: parent
            spacing: 2
            MusicModeChoice {
                objectName: "musicModePure"
                page: controls.page
                mode: "pure"
                text: "氛围层"
                hint: "流动光场"
            }
            MusicModeChoice {
                objectName: "musicModeSculpture"
                page: controls.page
                mode: "sculpture"
                text: "图形层"
                hint: "氛围图腾"
            }
        }
    }

    Column {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        MusicLabel {
            text: "氛围色调"
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 9
            font.letterSpacing: 1.2
        }
        Row {
            spacing: 7
            MusicSwatch {
                page: controls.page
                toneIndex: 0
            }
            MusicSwatch {
                page: controls.page
                toneIndex: 1
            }
            MusicSwatch {
                page: controls.page
                toneIndex: 2
            }
            MusicSwatch {
                page: controls.page
                toneIndex: 3
            }
        }
    }
}
