import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A labelled button of the settings page: "secondary" (surface with a
// hairline) or "primary" (accent gradient); SettingsChoice is the one that
// shows a chosen state.
T.AbstractButton {
    id: button
    property string iconName
    property string kind: "secondary"

    readonly property bool filled: kind === "primary"
    readonly property color ink: filled ? "#ffffff" : Theme.text

    implicitHeight: 38
    implicitWidth: label.implicitWidth + leftPadding + rightPadding
    leftPadding: 15
    rightPadding: 15
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.5
    Accessible.role: Accessible.Button
    Accessible.name: text
    // Qt 6.4 does not click a template button from its accessible press.
    Accessible.onPressAction: if (button.enabled) button.clicked()

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 7
            Icon {
                visible: button.iconName !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: button.iconName
                size: 15
                color: button.filled ? "#ffffff" : Theme.accentBright
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                color: button.ink
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
    }

    background: Rectangle {
        radius: 11
        color: button.filled ? Theme.accent : (button.hovered ? Theme.surfaceRaised : Theme.surface)
        gradient: button.kind === "primary" ? accentGradient : null
        border.width: button.filled ? 0 : 1
        border.color: button.hovered ? Theme.lineStrong : Theme.line
        opacity: button.down ? 0.86 : 1

        Gradient {
            id: accentGradient
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.accent }
            GradientStop { position: 1; color: Theme.accentBright }
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.45)
            visible: button.visualFocus
        }
    }
}
