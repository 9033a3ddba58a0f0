import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Media

// One visual mode of the stage: its name over its hint, with a small mark
// painted in the palette's tones.
T.AbstractButton {
    id: choice
    Accessible.onPressAction: choice.clicked()
    required property MusicPageModel page
    required property string mode
    property string hint
    readonly property bool current: page.visualMode === mode

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 38
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.description: hint
    Accessible.checkable: true
    Accessible.checked: current
    onClicked: page.setVisualMode(mode)

    background: Rectangle {
        radius: 11
        color: choice.current ? Theme.accentSoft : choice.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
        border.width: choice.visualFocus ? 1 : 0
        border.color: Theme.accentBright
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                radius: choice.mode === "pure" ? 8 : 4
                rotation: choice.mode === "pure" ? 0 : 45
                gradient: Gradient {
                    GradientStop { position: 0; color: choice.page.toneA }
                    GradientStop { position: 0.5; color: choice.page.toneC }
                    GradientStop { position: 1; color: choice.page.toneB }
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1
                Text {
                    text: choice.text
                    color: choice.current ? Theme.text : Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
                Text {
                    text: choice.hint
                    color: Theme.faint
                    font.family: Theme.fontFamily
                    font.pixelSize: 9
                }
            }
        }
    }
}
