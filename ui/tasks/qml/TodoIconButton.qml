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

    implicitWidth: touch ? 40 : 30
    implicitHeight: implicitWidth
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: tip
    // A screen reader's press does what a click does.
    Accessible.onPressAction: button.clicked()

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: button.iconName
            size: button.touch ? 18 : 16
            color: !button.hovered ? Theme.muted : button.danger ? Theme.danger : Theme.text
        }
    }
    background: Rectangle {
        radius: button.touch ? 11 : 9
        color: button.hovered ? Theme.surfaceRaised : "transparent"
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.accent
    }
    // Made on hover only: two per card of a long list would cost more than the card.
    Loader {
        anchors.fill: parent  // the tooltip places itself by its parent, the loader
        active: button.hovered && button.tip !== ""
        sourceComponent: ShellToolTip {}
        onLoaded: {
            const tip = item as ShellToolTip
            tip.text = button.tip
            tip.visible = true
        }
    }
}
