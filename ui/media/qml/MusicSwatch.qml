import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Media

// One palette of the stage: a round swatch of its three tones; the active
// one is ringed and a little larger.
T.AbstractButton {
    id: swatch
    Accessible.onPressAction: swatch.clicked()
    required property MusicPageModel page
    required property int toneIndex
    // {id, name, accessibleName, a, b, c}
    readonly property var tone: page.tones[toneIndex]
    readonly property bool current: page.toneId === tone.id

    implicitWidth: 20
    implicitHeight: 20
    scale: current ? 1.12 : 1
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.RadioButton
    Accessible.name: tone.accessibleName
    Accessible.checkable: true
    Accessible.checked: current
    onClicked: page.setTone(tone.id)

    background: Rectangle {
        radius: width / 2
        border.width: swatch.current || swatch.visualFocus ? 2 : 1
        border.color: swatch.current || swatch.visualFocus ? Theme.text : Qt.rgba(1, 1, 1, 0.2)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: swatch.tone.a }
            GradientStop { position: 0.5; color: swatch.tone.b }
            GradientStop { position: 1; color: swatch.tone.c }
        }
    }
    ShellToolTip {
        visible: swatch.hovered
        text: swatch.tone.name
    }
}
