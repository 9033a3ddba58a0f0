import QtQuick
import QtQuick.Controls.Basic
import Lunobe.Core

// Footer button of the shared dialogs: "secondary", "primary" or "danger".
Button {
    id: button
    property string kind: "secondary"
    property bool narrow: false

    implicitWidth: Math.max(88, contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(narrow ? 42 : 34, contentItem.implicitHeight + topPadding + bottomPadding)
    leftPadding: 16
    rightPadding: 16
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    // A screen reader's press does what a click does.
    Accessible.onPressAction: if (button.enabled) button.clicked()

    contentItem: Text {
        text: button.text
        font.family: Theme.fontFamily
        font.pixelSize: button.narrow ? 15 : 13
        font.weight: Font.DemiBold
        color: button.kind === "secondary" ? Theme.text : "#ffffff"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: 8
        color: button.kind === "danger" ? "#ba5260"
             : button.kind === "secondary" ? Theme.surfaceRaised : Theme.accent
        border.width: button.kind === "secondary" ? 1 : 0
        border.color: Theme.lineStrong
        gradient: button.kind === "primary" ? primaryGradient : null
        opacity: button.down ? 0.86 : 1

        Gradient {
            id: primaryGradient
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.accent }
            GradientStop { position: 1; color: Theme.accentBright }
        }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "#ffffff"
            opacity: button.hovered && !button.down ? 0.08 : 0
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.width: 3
            border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.28)
            visible: button.visualFocus
        }
    }
}
