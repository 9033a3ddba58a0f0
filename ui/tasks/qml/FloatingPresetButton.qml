import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Tasks

// One size preset in the floating card's size popover.
T.AbstractButton {
    id: button
    Accessible.onPressAction: button.clicked()
    required property FloatingWidget widget
    // Which of the widget's presets, by index.
    required property int preset
    // {id, label, hint}
    readonly property var modelData: widget.presets[preset]
    readonly property bool current: widget.preset === modelData.id

    function tint(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }

    implicitHeight: 40
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.RadioButton
    Accessible.name: modelData.label
    Accessible.description: modelData.hint
    Accessible.checkable: true
    Accessible.checked: current
    onClicked: widget.choosePreset(modelData.id)

    background: Rectangle {
        radius: 9
        color: button.current ? button.tint(Theme.floatAccent, 0.18)
                              : button.hovered || button.visualFocus ? button.tint(Theme.floatText, 0.07) : "transparent"
    }
    contentItem: Column {
        leftPadding: 10
        topPadding: 5
        spacing: 1
        Text {
            text: button.modelData.label
            color: button.current ? Theme.floatAccent : Theme.floatText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.floatingTask
            font.weight: Font.DemiBold
        }
        Text {
            text: button.modelData.hint
            color: button.tint(Theme.floatText, 0.5)
            font.family: Theme.fontFamily
            font.pixelSize: Theme.floatingMeta
        }
    }
}
