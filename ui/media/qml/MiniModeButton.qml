import QtQuick
import Lunobe.Core
import Lunobe.Media

// One play mode of the mini player; the current one is highlighted.
MusicIconButton {
    id: button
    required property MusicControl music
    required property MusicView view
    required property int modeIndex
    // {mode, label, icon}
    readonly property var modelData: view.modes[modeIndex]
    readonly property bool current: view.playMode === modelData.mode

    implicitWidth: 26
    implicitHeight: 26
    iconSize: 13
    iconName: modelData.icon
    tip: modelData.label
    Accessible.checkable: true
    Accessible.checked: current
    ink: current ? Theme.accentBright : Theme.faint
    hoverInk: current ? Theme.accentBright : Theme.text
    fill: current ? Theme.accentSoft : "transparent"
    onClicked: music.onPlayMode(modelData.mode)
}
