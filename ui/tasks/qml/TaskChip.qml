import QtQuick
import Lunobe.Core

// A small fact on a to-do card or a timeline badge, coloured by its tone:
// high, medium, low (priorities), overdue (as high), waiting (accent),
// action (mint) or plain.
Rectangle {
    id: chip
    property string text
    property string tone: "plain"
    property bool touch: false

    readonly property color ink: tone === "high" || tone === "overdue" ? "#f78e98"
                               : tone === "medium" ? "#dcb271"
                               : tone === "low" || tone === "action" ? Theme.mint
                               : tone === "waiting" ? Theme.accentBright : Theme.muted
    readonly property color wash: tone === "high" || tone === "overdue" ? Qt.rgba(0xf7 / 255, 0x5a / 255, 0x64 / 255, 0.1)
                                : tone === "medium" ? Qt.rgba(0xdc / 255, 0xb2 / 255, 0x71 / 255, 0.1)
                                : tone === "low" || tone === "action" ? Qt.rgba(Theme.mint.r, Theme.mint.g, Theme.mint.b, 0.1)
                                : tone === "waiting" ? Theme.accentSoft : Theme.line

    implicitWidth: label.implicitWidth + (touch ? 18 : 14)
    implicitHeight: touch ? 24 : 21
    radius: 7
    color: wash
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Text {
        id: label
        anchors.centerIn: parent
        text: chip.text
        color: chip.ink
        font.family: Theme.fontFamily
        font.pixelSize: chip.touch ? 12 : 11
        font.weight: chip.tone === "plain" ? Font.Normal : Font.DemiBold
        Accessible.ignored: true
    }
}
