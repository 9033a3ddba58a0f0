import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A labelled button of the whiteboard and workflow pages: "primary" (accent
// gradient), "secondary" (surface with a hairline), "danger" (danger text on
// a wash) or "text" (a bare accent label). `checked` highlights it.
T.AbstractButton {
    id: button
    property string iconName
    property string kind: "secondary"
    property bool touch: false
    property bool compact: false
    property real fontSize: compact ? 12 : 13
    // A choice that stays made: read out with its checked state.
    property bool toggle: false

    readonly property color ink: kind === "primary" ? "#ffffff"
                               : kind === "danger" ? Theme.danger
                               : kind === "secondary" && !checked ? Theme.text : Theme.accentBright

    implicitHeight: compact ? (touch ? 38 : 30) : (touch ? 44 : 36)
    implicitWidth: label.implicitWidth + leftPadding + rightPadding
    leftPadding: kind === "text" ? 8 : compact ? 10 : 14
    rightPadding: leftPadding
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: toggle
    Accessible.checked: checked
    // A screen reader's press does what a click does.
    Accessible.onPressAction: if (button.enabled) button.clicked()

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 6
            Icon {
                visible: button.iconName !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: button.iconName
                size: button.compact ? 13 : 15
                color: button.ink
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                color: button.ink
                font.family: Theme.fontFamily
                font.pixelSize: button.fontSize
                font.weight: Font.DemiBold
            }
        }
    }

    background: Rectangle {
        radius: button.compact ? 8 : 10
        color: button.kind === "secondary" ? (button.checked ? Theme.accentSoft : button.hovered ? Theme.surfaceRaised : Theme.surface)
             : button.kind === "danger" ? (button.hovered ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.2)
                                                          : Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.1))
             : button.kind === "text" ? (button.hovered ? Theme.accentSoft : "transparent")
             : Theme.accent
        gradient: button.kind === "primary" ? accentGradient : null
        border.width: button.kind === "secondary" || button.kind === "danger" ? 1 : 0
        border.color: button.kind === "danger" ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.35)
                    : button.checked ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.5)
                    : button.hovered ? Theme.lineStrong : Theme.line
        opacity: button.down ? 0.86 : button.enabled ? 1 : 0.45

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
