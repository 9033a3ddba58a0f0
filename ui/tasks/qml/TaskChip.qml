import QtQuick
import Lunobe.Core

// A small fact on a to-do card, coloured by its tone.
Rectangle {
    id: chip
    property string text
    property string tone: "plain"

    readonly property color ink: tone === "high" || tone === "overdue" ? "#f78e98"
                               : tone === "medium" ? "#dcb271"
                               : tone === "low" ? Theme.mint
                               : tone === "waiting" ? Theme.accentBright
                               : tone === "action" ? Theme.mint : Theme.muted
    readonly property color wash: tone === "high" || tone === "overdue" ? Qt.rgba(0xf7 / 255, 0x5a / 255, 0x64 / 255, 0.1)
                                : tone === "medium" ? Qt.rgba(0xdc / 255, 0xb2 / 255, 0x71 / 255, 0.1)
                                : tone === "low" || tone === "action" ? Qt.rgba(Theme.mint.r, Theme.mint.g, Theme.mint.b, 0.1)
                                : tone === "waiting" ? Theme.accentSoft : "transparent"

    implicitWidth: label.implicitWidth + (tone === "plain" ? 0 : 14)
    implicitHeight: 20
    radius: 6
    color: wash

    Text {
        id: label
        anchors.centerIn: parent
        text: chip.text
        color: chip.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.readableSmallText + 1
    }
}
