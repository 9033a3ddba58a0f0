import QtQuick
import QtQuick.Layouts
import Lunobe.Core

// A labelled switch on its own row, with a hairline above it.
Item {
    id: row
    property string label
    property bool on: false
    property bool hairline: true
    signal toggled()

    implicitHeight: 46
    Layout.fillWidth: true

    Rectangle {
        visible: row.hairline
        width: parent.width
        height: 1
        color: Theme.line
    }
    Text {
        anchors.left: parent.left
        anchors.right: pill.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        color: Theme.text
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: 13
        Accessible.ignored: true
    }
    SettingsSwitch {
        id: pill
        objectName: row.objectName !== "" ? row.objectName + "Switch" : ""
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        enabled: row.enabled
        on: row.on
        name: row.label
        onRequested: row.toggled()
    }
}
