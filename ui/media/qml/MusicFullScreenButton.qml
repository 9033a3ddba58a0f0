import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Media

// Into and out of the immersive view: a small glowing orb in the tones, or
// a close mark while immersive (44 px round then).
T.AbstractButton {
    id: button
    Accessible.onPressAction: button.clicked()
    required property MusicPageModel page
    property real t: 0
    readonly property bool immersive: page.immersive
    readonly property color ink: Theme.dark ? "#ffffff" : Theme.text

    implicitWidth: immersive ? 44 : 36
    implicitHeight: implicitWidth
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    checkable: false
    Accessible.role: Accessible.Button
    Accessible.name: page.fullScreenTip
    Accessible.checkable: true
    Accessible.checked: immersive
    onClicked: page.toggleImmersive()

    background: Rectangle {
        radius: width / 2
        color: button.immersive ? Qt.rgba(button.ink.r, button.ink.g, button.ink.b, button.hovered ? 0.2 : 0.12)
                                : Qt.rgba(0, 0, 0, 0.25)
        border.width: 1
        border.color: button.visualFocus ? Theme.accentBright : Qt.rgba(1, 1, 1, 0.18)
    }
    contentItem: Item {
        MusicGlow {
            visible: !button.immersive
            anchors.centerIn: parent
            width: 30
            height: 30
            color: button.page.toneA
            opacity: button.hovered ? 0.9 : 0.6
        }
        Rectangle {
            visible: !button.immersive
            anchors.centerIn: parent
            width: 12
            height: 12
            radius: 6
            gradient: Gradient {
                GradientStop { position: 0; color: button.page.toneA }
                GradientStop { position: 1; color: button.page.toneC }
            }
        }
        IconPainter {
            visible: button.immersive
            anchors.centerIn: parent
            name: "close"
            width: 16
            height: 16
            color: button.ink
        }
    }
    ShellToolTip {
        visible: button.hovered
        text: button.page.fullScreenTip
    }
}
