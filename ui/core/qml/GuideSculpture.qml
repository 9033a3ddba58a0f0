import QtQuick
import Lunobe.Core

// A rounded gradient core tilted by 30 degrees with two crossed white ellipses.
Item {
    width: 170
    height: 170
    Rectangle {
        anchors.centerIn: parent
        width: 112
        height: 112
        radius: 34
        rotation: 30
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.accentBright }
            GradientStop { position: 1; color: Theme.mint }
        }
    }
    GuideShape {
        anchors.centerIn: parent
        width: 168
        height: 58
        rotation: 28
        color: Qt.rgba(1, 1, 1, 0.85)
        lineWidth: 2
    }
    GuideShape {
        anchors.centerIn: parent
        width: 168
        height: 58
        rotation: -28
        color: Qt.rgba(1, 1, 1, 0.85)
        lineWidth: 2
    }
}
