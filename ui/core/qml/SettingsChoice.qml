import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// One of a few choices (light or dark, a text size): the chosen one is
// filled with the accent colour. Read out as a radio button with its state,
// which is the model's.
T.RadioButton {
    id: choice
    property string iconName
    property bool current: false

    // A press (or the accessible toggle) asks; the shown state is the model's.
    signal chosen()
    autoExclusive: false
    checked: current
    onClicked: choice.chosen()
    // A click checks the button itself; the model's state is put back.
    onToggled: checked = Qt.binding(function() { return choice.current })
    Accessible.onPressAction: choice.chosen()
    Accessible.onToggleAction: choice.chosen()
    implicitHeight: 38
    implicitWidth: label.implicitWidth + leftPadding + rightPadding
    leftPadding: 15
    rightPadding: 15
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text

    indicator: null
    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 7
            Icon {
                visible: choice.iconName !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: choice.iconName
                size: 15
                color: choice.current ? "#ffffff" : Theme.accentBright
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: choice.text
                color: choice.current ? "#ffffff" : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
    }
    background: Rectangle {
        radius: 11
        color: choice.current ? Theme.accent : (choice.hovered ? Theme.surfaceRaised : Theme.surface)
        border.width: choice.current ? 0 : 1
        border.color: choice.hovered ? Theme.lineStrong : Theme.line
        opacity: choice.down ? 0.86 : 1
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.45)
            visible: choice.visualFocus
        }
    }
}
