import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// An icon button of the music views, in the colours its view gives it. The
// tooltip is its accessible name unless it has one of its own.
T.AbstractButton {
    id: button
    property string iconName
    property string tip
    property string accessibleName: tip
    property real iconSize: 14
    property color ink: Theme.muted
    property color hoverInk: Theme.text
    property color fill: "transparent"
    property color hoverFill: Theme.surfaceRaised
    property color focusRing: Theme.accentBright
    property real cornerRadius: height / 2

    implicitWidth: 30
    implicitHeight: 30
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.checkable: checkable
    Accessible.checked: checked
    // Assistive technology presses it as a click.
    Accessible.onPressAction: button.clicked()

    background: Rectangle {
        radius: button.cornerRadius
        color: button.hovered || button.down ? button.hoverFill : button.fill
        border.width: button.visualFocus ? 1.5 : 0
        border.color: button.focusRing
    }
    contentItem: Item {
        IconPainter {
            anchors.centerIn: parent
            name: button.iconName
            width: button.iconSize
            height: width
            color: button.hovered ? button.hoverInk : button.ink
        }
    }

    // The tip is made only while the pointer rests on the button: a list
    // row has one of these buttons, and a popup per row would cost.
    Loader {
        id: tipLoader
        anchors.fill: parent
        active: button.hovered && button.tip !== ""
        source: "qrc:/Lunobe/Core/qml/ShellToolTip.qml"
    }
    Binding {
        target: tipLoader.item
        property: "text"
        value: button.tip
        when: tipLoader.item !== null
    }
    Binding {
        target: tipLoader.item
        property: "visible"
        value: true
        when: tipLoader.item !== null
    }
}
