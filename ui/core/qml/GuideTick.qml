import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// The guide's tick box with its label; it shows `on` and asks for the other
// state with `requested()`.
T.CheckBox {
    id: tick
    property bool on: false
    signal requested()
    // A press asks and the model decides: the shown state is the model's.
    checked: on
    nextCheckState: function() { return checkState }
    onClicked: tick.requested()
    Accessible.onPressAction: tick.requested()
    Accessible.onToggleAction: tick.requested()

    implicitHeight: 30
    implicitWidth: row.implicitWidth
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text

    indicator: null
    contentItem: Item {
        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Rectangle {
                width: 16
                height: 16
                radius: 5
                anchors.verticalCenter: parent.verticalCenter
                color: tick.on ? Theme.accent : "transparent"
                border.width: tick.on ? 0 : 1
                border.color: tick.hovered || tick.visualFocus ? Theme.accentBright : Theme.lineStrong
                Icon {
                    anchors.centerIn: parent
                    visible: tick.on
                    name: "check"
                    size: 12
                    color: "#ffffff"
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: tick.text
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }
}
