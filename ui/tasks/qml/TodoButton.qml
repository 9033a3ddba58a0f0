import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A labelled button of the to-do page and the focus card: "primary" (accent
// gradient), "secondary" (surface with a hairline), "soft" (accent wash) or
// "text" (a bare accent label). `touch` makes it taller for fingers,
// `compact` makes it a small row action.
T.AbstractButton {
    id: button
    property string iconName
    property string kind: "secondary"
    property bool touch: false
    property bool compact: false
    property real iconSize: compact ? 13 : 15
    property real fontSize: compact ? (touch ? 13 : 12) : (touch ? 14 : 13)
    property bool fill: false  // centre the label in a wide button

    readonly property color ink: kind === "primary" ? "#ffffff"
                               : kind === "secondary" ? Theme.text : Theme.accentBright

    implicitHeight: compact ? (touch ? 38 : 28) : (touch ? 44 : 38)
    implicitWidth: label.implicitWidth + leftPadding + rightPadding
    leftPadding: kind === "text" ? 8 : compact ? 11 : 15
    rightPadding: leftPadding
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    // A screen reader's press does what a click does.
    Accessible.onPressAction: if (button.enabled) button.clicked()

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Row {
            id: label
            anchors.centerIn: parent
            spacing: button.compact ? 5 : 7
            Icon {
                visible: button.iconName !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: button.iconName
                size: button.iconSize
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
        radius: button.compact ? 8 : 11
        color: button.kind === "secondary" ? (button.hovered ? Theme.surfaceRaised : Theme.surface)
             : button.kind === "soft" ? Theme.accentSoft
             : button.kind === "text" ? (button.hovered ? Theme.accentSoft : "transparent")
             : Theme.accent
        gradient: button.kind === "primary" ? accentGradient : null
        border.width: button.kind === "secondary" || button.kind === "soft" ? 1 : 0
        border.color: button.kind === "soft" ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.32)
                    : button.hovered ? Theme.lineStrong : Theme.line
        opacity: button.down ? 0.86 : button.enabled ? 1 : 0.5

        Gradient {
            id: accentGradient
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.accent }
            GradientStop { position: 1; color: Theme.accentBright }
        }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "#ffffff"
            opacity: button.kind === "primary" && button.hovered && !button.down ? 0.1 : 0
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
