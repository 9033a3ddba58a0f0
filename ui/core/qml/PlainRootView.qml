import QtQuick
import Lunobe.Core

// Stand-in for a small window's view until its feature provides one: a small
// themed panel over a transparent window that follows the stored theme.
Item {
    id: view
    required property ThemeRoot root
    required property HostBridge bridge
    required property string windowLabel

    readonly property string themeMode: root.themeMode
    readonly property string themeStyle: root.themeStyle
    function applyTheme() {
        Theme.apply(themeMode, themeStyle)
    }
    onThemeModeChanged: applyTheme()
    onThemeStyleChanged: applyTheme()
    Component.onCompleted: applyTheme()

    Rectangle {
        objectName: "plainPanel"
        anchors.centerIn: parent
        width: Math.min(parent.width - 16, 240)
        height: Math.min(parent.height - 16, 120)
        radius: Theme.radius
        color: Theme.surfaceSolid
        border.width: 1
        border.color: Theme.lineStrong

        Column {
            anchors.centerIn: parent
            spacing: 6
            ShellBrandMark {
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: view.windowLabel
                color: Theme.faint
                font.family: Theme.fontFamily
                font.pixelSize: 8
                font.weight: Font.DemiBold
                font.letterSpacing: 1.8
                font.capitalization: Font.AllUppercase
            }
        }
    }
}
