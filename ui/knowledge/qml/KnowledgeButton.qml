import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A button of the notes and diary pages: "primary" (accent gradient),
// "secondary" (surface with a hairline), "soft" (accent wash), "text" (a bare
// label), "tool" (a toolbar button that leaves the editor its focus and
// selection) or "danger" (an icon in the danger colour). An icon-only button
// is named by its tooltip.
T.AbstractButton {
    id: button
    property string iconName
    property string tip
    property string kind: "secondary"
    property bool highlighted: false
    property bool touch: false
    property real iconSize: 15
    property real fontSize: touch ? 14 : 12
    property bool bold: false
    property bool italic: false
    property bool struck: false
    property real minHeight: touch ? 40 : 32
    // The label at the left instead of the centre (a wide button).
    property bool leftAligned: false

    readonly property bool iconOnly: text === ""
    readonly property color ink: kind === "primary" ? "#ffffff"
                               : kind === "danger" ? Theme.danger
                               : highlighted ? Theme.accentBright
                               : hovered ? Theme.text
                               : kind === "text" ? Theme.accentBright : Theme.muted

    implicitHeight: minHeight
    implicitWidth: iconOnly ? minHeight : label.implicitWidth + leftPadding + rightPadding
    leftPadding: kind === "tool" ? 9 : 13
    rightPadding: leftPadding
    hoverEnabled: true
    focusPolicy: kind === "tool" ? Qt.NoFocus : Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: tip !== "" ? tip : text
    Accessible.checkable: kind === "tool" && highlighted
    Accessible.checked: highlighted
    Accessible.onPressAction: button.clicked()

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Row {
            id: label
            x: button.leftAligned ? 0 : (parent.width - width) / 2
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Icon {
                visible: button.iconName !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: button.iconName
                size: button.iconSize
                color: button.ink
            }
            Text {
                visible: !button.iconOnly
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                color: button.ink
                font.family: Theme.fontFamily
                font.pixelSize: button.fontSize
                font.weight: button.bold || button.kind === "primary" ? Font.Bold : Font.DemiBold
                font.italic: button.italic
                font.strikeout: button.struck
            }
        }
    }

    background: Rectangle {
        radius: button.kind === "tool" ? 8 : 10
        color: button.kind === "primary" ? Theme.accent
             : button.highlighted ? Theme.accentSoft
             : button.kind === "secondary" ? (button.hovered ? Theme.surfaceRaised : Theme.surface)
             : button.kind === "soft" ? Theme.accentSoft
             : button.hovered ? Theme.surfaceRaised : "transparent"
        gradient: button.kind === "primary" ? accentGradient : null
        border.width: button.kind === "secondary" || button.kind === "soft" || button.highlighted ? 1 : 0
        border.color: button.highlighted || button.kind === "soft"
                      ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.32)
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
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.45)
            visible: button.visualFocus
        }
    }

    ShellToolTip {
        visible: button.hovered && button.tip !== ""
        text: button.tip
    }
}
