import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// One button of the whiteboard's tool bar: a text face or an icon, its
// name as the tooltip; `checked` marks the current tool.
T.AbstractButton {
    id: button
    property string face
    property string iconName
    property string tip
    // A tool that stays chosen: read out with its checked state.
    property bool toggle: false
    property int fontSize: 16

    implicitWidth: 32
    implicitHeight: 32
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: tip
    Accessible.checkable: toggle
    Accessible.checked: checked
    Accessible.onPressAction: if (button.enabled) button.clicked()

    readonly property color ink: checked ? "#ffffff" : hovered ? Theme.text : Theme.muted

    contentItem: Item {
        Text {
            visible: button.iconName === ""
            anchors.centerIn: parent
            text: button.face
            color: button.ink
            font.family: Theme.fontFamily
            font.pixelSize: button.fontSize
            font.weight: Font.DemiBold
        }
        Icon {
            visible: button.iconName !== ""
            anchors.centerIn: parent
            name: button.iconName
            size: 16
            color: button.ink
        }
    }
    background: Rectangle {
        radius: 9
        color: button.checked ? Theme.accent : button.hovered ? Theme.surfaceRaised : "transparent"
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.accentBright
    }
    ShellToolTip {
        visible: button.hovered && button.tip !== ""
        text: button.tip
    }
}
