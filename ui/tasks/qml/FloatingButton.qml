import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A small round button of the floating card: an icon (or a glyph), a tooltip
// that is also its accessible name. `filled` draws it in the card's button
// colours; `highlighted` in the accent.
T.AbstractButton {
    id: button
    property string iconName
    property string glyph
    property string tip
    property string accessibleName: tip
    property real iconSize: 13
    property bool filled: false
    property bool highlighted: false

    implicitWidth: 26
    implicitHeight: 26
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.checkable: checkable
    Accessible.checked: checked
    // Assistive technology presses it as a click.
    Accessible.onPressAction: button.clicked()

    function tint(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }
    readonly property color ink: filled ? Theme.floatControlText
                                        : highlighted ? Theme.floatAccent
                                                      : tint(Theme.floatText, hovered ? 0.92 : 0.62)

    background: Rectangle {
        radius: height / 2
        color: button.filled ? Theme.floatControl
                             : button.highlighted ? button.tint(Theme.floatAccent, 0.18)
                                                  : button.tint(Theme.floatText, button.hovered || button.down ? 0.12 : 0.06)
        border.width: button.visualFocus ? 1 : 0
        border.color: button.tint(Theme.floatAccent, 0.8)
    }
    contentItem: Item {
        IconPainter {
            visible: button.glyph === ""
            anchors.centerIn: parent
            name: button.iconName
            width: button.iconSize
            height: width
            color: button.ink
        }
        Text {
            visible: button.glyph !== ""
            anchors.centerIn: parent
            text: button.glyph
            color: button.ink
            font.family: Theme.fontFamily
            font.pixelSize: button.iconSize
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
