import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A 34 × 18 px pill with a 12 px knob: grey when off, accent with a white
// knob when on. It shows `on` and asks for the other state with `requested()`;
// the model decides. Read out as a check box with its state.
T.CheckBox {
    id: control
    property bool on: false
    property string name
    signal requested()
    // A press asks and the model decides: the shown state is the model's.
    checked: on
    nextCheckState: function() { return checkState }
    onClicked: control.requested()
    Accessible.onPressAction: control.requested()
    Accessible.onToggleAction: control.requested()

    implicitWidth: 34
    implicitHeight: 18
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.name: name

    indicator: null
    contentItem: Item {}
    background: Rectangle {
        radius: height / 2
        color: control.on ? Theme.accent : (Theme.dark ? "#3a3c48" : "#c9cad3")
        border.width: control.visualFocus ? 2 : 0
        border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.5)
        Behavior on color { ColorAnimation { duration: 150 } }

        Rectangle {
            width: 12
            height: 12
            radius: 6
            y: 3
            x: control.on ? control.width - width - 3 : 3
            color: control.on ? "#ffffff" : (Theme.dark ? "#9a9caa" : "#ffffff")
            Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        }
    }
}
