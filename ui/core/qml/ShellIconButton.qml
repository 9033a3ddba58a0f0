import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A square icon-only button of the top bar; its tooltip is also its name.
T.AbstractButton {
    id: button
    property string iconName
    property string tip
    property real iconSize: 17

    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: tip
    // Qt's button template does nothing on an accessibility press; a
    // screen reader's press acts as a click.
    Accessible.onPressAction: if (enabled) clicked()

    background: Rectangle {
        radius: 11
        color: button.hovered ? Theme.surfaceRaised : Theme.surface
        border.width: 1
        border.color: button.hovered || button.visualFocus ? Theme.lineStrong : Theme.line
    }
    contentItem: Item {
        IconPainter {
            anchors.centerIn: parent
            name: button.iconName
            width: button.iconSize
            height: width
            color: button.hovered ? Theme.text : Theme.muted
        }
    }

    ShellToolTip {
        visible: button.hovered && button.tip !== ""
        text: button.tip
    }
}
