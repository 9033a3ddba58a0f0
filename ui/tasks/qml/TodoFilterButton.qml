import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// One button of the filter row; the active one is washed in the accent.
T.AbstractButton {
    id: button
    property bool active: false
    property bool touch: false

    implicitHeight: touch ? 40 : 34
    implicitWidth: label.implicitWidth + (touch ? 32 : 28)
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    // The active filter reads as checked; a screen reader's press picks it.
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: active
    Accessible.onPressAction: if (button.enabled) button.clicked()

    contentItem: Text {
        id: label
        text: button.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: button.active ? Theme.accentBright : button.hovered ? Theme.text : Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: button.touch ? 14 : 13
        font.weight: button.active ? Font.DemiBold : Font.Normal
    }
    background: Rectangle {
        radius: button.touch ? 12 : 10
        color: button.active ? Theme.accentSoft : button.hovered ? Theme.surfaceRaised : Theme.surface
        border.width: button.visualFocus ? 2 : 1
        border.color: button.active || button.visualFocus ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.45) : Theme.line
    }
}
