import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A single-line input as the shared dialogs draw theirs: 39 px, a hairline,
// an accent border and ring while focused. Its name is its caption.
T.TextField {
    id: field
    property string name

    implicitWidth: 220
    implicitHeight: 39
    leftPadding: 11
    rightPadding: 11
    verticalAlignment: TextInput.AlignVCenter
    color: Theme.text
    placeholderTextColor: Theme.faint
    selectionColor: Theme.accentSoft
    selectedTextColor: Theme.text
    selectByMouse: true
    font.family: Theme.fontFamily
    font.pixelSize: 13
    Accessible.role: Accessible.EditableText
    Accessible.name: name !== "" ? name : placeholderText
    Accessible.description: placeholderText

    Text {
        x: field.leftPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height
        verticalAlignment: Text.AlignVCenter
        visible: field.text === "" && field.preeditText === ""
        text: field.placeholderText
        color: field.placeholderTextColor
        elide: Text.ElideRight
        font: field.font
        Accessible.ignored: true
    }

    background: Rectangle {
        radius: 10
        color: Theme.surfaceSolid
        border.width: 1
        border.color: field.activeFocus ? Theme.accent : Theme.line
        opacity: field.enabled ? 1 : 0.6
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.width: 3
            border.color: Theme.accentSoft
            visible: field.activeFocus
        }
    }
}
