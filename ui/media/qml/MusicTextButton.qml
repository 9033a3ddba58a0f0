import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A text button of the music page, optionally with an icon; `primary` in the accent.
T.AbstractButton {
    id: button
    Accessible.onPressAction: button.clicked()
    property string iconName
    property bool primary: false
    property real fontSize: 12

    implicitHeight: 36
    implicitWidth: label.implicitWidth + (iconName !== "" ? 22 : 0) + 32
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: text

    background: Rectangle {
        radius: 10
        color: button.primary ? (button.hovered ? Theme.accentBright : Theme.accent)
                              : (button.hovered ? Theme.surfaceRaised : Theme.surface)
        border.width: button.primary ? 0 : 1
        border.color: button.visualFocus ? Theme.accentBright : Theme.lineStrong
    }
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 6
            IconPainter {
                visible: button.iconName !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: button.iconName
                width: 15
                height: 15
                color: button.primary ? "#ffffff" : Theme.text
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                color: button.primary ? "#ffffff" : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: button.fontSize
                font.weight: Font.DemiBold
            }
        }
    }
}
