import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// An on/off switch in the accent colour.
T.Switch {
    id: control
    property string accessibleName

    implicitWidth: 40
    implicitHeight: 22
    focusPolicy: Qt.TabFocus
    Accessible.name: accessibleName
    // Assistive technology flips it as a click does.
    Accessible.onToggleAction: control.flip()
    Accessible.onPressAction: control.flip()
    function flip() {
        control.toggle()
        control.toggled()
    }

    indicator: Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: control.checked ? Theme.accent : Theme.surfaceRaised
        border.width: 1
        border.color: control.visualFocus ? Theme.accentBright : Theme.lineStrong
        Rectangle {
            x: control.checked ? parent.width - width - 3 : 3
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            radius: 8
            color: "#ffffff"
            Behavior on x { NumberAnimation { duration: 140 } }
        }
    }
}
