import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A round icon-only button of the assistant; its tooltip is also its name.
T.AbstractButton {
    id: button
    property string iconName
    property string tip
    property real iconSize: 17
    // Filled with the accent (the send button).
    property bool primary: false
    // Red and pulsing (the voice button while listening).
    property bool alert: false
    // Animations run only while the page is seen.
    property bool live: true

    implicitWidth: 38
    implicitHeight: 38
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: tip
    // Qt's button template does nothing on an accessibility press.
    Accessible.onPressAction: if (enabled) clicked()

    // The pulse round the voice button while it listens.
    Rectangle {
        id: pulse
        anchors.centerIn: parent
        width: parent.width
        height: parent.height
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: Theme.danger
        visible: button.alert
        opacity: 0
        SequentialAnimation {
            running: button.alert && button.live
            loops: Animation.Infinite
            onStopped: { pulse.opacity = 0; pulse.scale = 1 }
            ParallelAnimation {
                OpacityAnimator { target: pulse; from: 0.7; to: 0; duration: 900; easing.type: Easing.OutQuad }
                ScaleAnimator { target: pulse; from: 1; to: 1.55; duration: 900; easing.type: Easing.OutQuad }
            }
        }
    }

    background: Rectangle {
        radius: width / 2
        color: button.alert ? Theme.danger
             : button.primary ? (button.hovered ? Theme.accentBright : Theme.accent)
             : button.hovered ? Theme.surfaceRaised : Theme.surface
        border.width: button.visualFocus ? 2 : 1
        border.color: button.visualFocus ? Theme.accentBright
                    : button.primary || button.alert ? "transparent"
                    : button.hovered ? Theme.lineStrong : Theme.line
    }
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: button.iconName
            size: button.iconSize
            color: button.primary || button.alert ? "#ffffff" : button.hovered ? Theme.text : Theme.muted
        }
    }

    ShellToolTip {
        visible: button.hovered && button.tip !== ""
        text: button.tip
    }
}
