import QtQuick
import Lunobe.Core
import Lunobe.Media

// One play mode in the floating card's music section.
MusicIconButton {
    id: button
    required property MusicControl music
    required property MusicView view
    required property int modeIndex
    // {mode, label, icon, floatingName}
    readonly property var modelData: view.modes[modeIndex]
    readonly property bool current: music.playMode === modelData.mode

    function tint(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }

    implicitWidth: 26
    implicitHeight: 26
    iconSize: 13
    iconName: modelData.icon
    tip: modelData.label
    accessibleName: modelData.floatingName
    checkable: false
    Accessible.checkable: true
    Accessible.checked: current
    ink: current ? Theme.floatAccent : tint(Theme.floatText, 0.55)
    hoverInk: current ? Theme.floatAccent : Theme.floatText
    fill: current ? tint(Theme.floatAccent, 0.16) : "transparent"
    hoverFill: current ? tint(Theme.floatAccent, 0.22) : tint(Theme.floatText, 0.1)
    onClicked: music.onPlayMode(modelData.mode)
}
