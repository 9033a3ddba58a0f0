import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A blocking alert over the whole window: one text and "确定".
T.Popup {
    id: alert
    property string text
    signal dismissed()

    parent: T.Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    dim: false
    focus: true
    closePolicy: T.Popup.NoAutoClose
    onOpened: okButton.forceActiveFocus()

    background: Rectangle { color: Qt.rgba(0.012, 0.02, 0.04, 0.58) }
    contentItem: Item {
        Keys.onEscapePressed: alert.dismissed()
        Rectangle {
            objectName: "settingsAlertPanel"
            width: Math.min(380, parent.width - 34)
            height: column.implicitHeight + 44
            anchors.centerIn: parent
            radius: 18
            color: Theme.surfaceSolid
            border.width: 1
            border.color: Theme.line
            Accessible.role: Accessible.AlertMessage
            Accessible.name: alert.text

            Column {
                id: column
                x: 22
                y: 22
                width: parent.width - 44
                spacing: 18
                Text {
                    width: parent.width
                    text: alert.text
                    color: Theme.text
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    Accessible.ignored: true
                }
                DialogButton {
                    id: okButton
                    objectName: "settingsAlertOk"
                    anchors.right: parent.right
                    kind: "primary"
                    text: "确定"
                    onClicked: alert.dismissed()
                    Accessible.onPressAction: alert.dismissed()
                }
            }
        }
    }
}
