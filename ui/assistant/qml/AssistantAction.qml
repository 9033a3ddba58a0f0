import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// One quick action under the orb: an icon and its label.
T.AbstractButton {
    id: button
    property string iconName
    property bool primary: false

    implicitHeight: 42
    implicitWidth: row.implicitWidth + 30
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()

    background: Rectangle {
        radius: 12
        gradient: button.primary ? accentGradient : null
        color: button.hovered ? Theme.surfaceRaised : Theme.surface
        border.width: button.visualFocus ? 2 : 1
        border.color: button.visualFocus ? Theme.accentBright : button.primary ? "transparent"
                    : button.hovered ? Theme.lineStrong : Theme.line
        Gradient {
            id: accentGradient
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.accent }
            GradientStop { position: 1; color: Qt.lighter(Theme.accent, button.hovered ? 1.3 : 1.18) }
        }
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: button.iconName
                size: 16
                color: button.primary ? "#ffffff" : Theme.accentBright
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                color: button.primary ? "#ffffff" : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
    }
}
