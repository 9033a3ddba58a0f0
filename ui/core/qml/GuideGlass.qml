import QtQuick
import Lunobe.Core

// A small glass badge of the guide's pictures with one icon.
Rectangle {
    id: glass
    property string iconName
    width: 46
    height: 46
    radius: 14
    color: Qt.rgba(1, 1, 1, 0.08)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.22)
    Icon {
        anchors.centerIn: parent
        name: glass.iconName
        size: 20
        color: "#ffffff"
    }
}
