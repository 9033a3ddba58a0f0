import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A small icon-only button; its tooltip is also its accessible name.
T.AbstractButton {
    id: button
    property string iconName
    property string tip
    property bool touch: false
    property bool danger: false
    property bool round: false
    property real iconSize: touch ? 18 : 15

    implicitWidth: touch ? 40 : 30
    implicitHeight: implicitWidth
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: tip
    // A screen reader's press does what a click does.
    Accessible.onPressAction: if (button.enabled) button.clicked()

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: button.iconName
            size: button.iconSize
            color: !button.hovered ? Theme.muted : button.danger ? Theme.danger : Theme.text
        }
    }
    background: Rectangle {
        radius: button.round ? width / 2 : 9
        color: button.hovered ? Theme.surfaceRaised : "transparent"
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.accent
    }
    ShellToolTip {
        visible: button.hovered && button.tip !== ""
        text: button.tip
    }
}
