import QtQuick
import Lunobe.Media

// The scene layer: three thin rings, the receding horizon and a fine grain.
Item {
    id: scene
    required property MusicPageModel page
    readonly property real windowWidth: Window.width > 0 ? Window.width : width

    clip: true
    Rectangle {
        anchors.centerIn: parent
        width: scene.windowWidth * 0.52
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(scene.page.toneA.r, scene.page.toneA.g, scene.page.toneA.b, 0.32)
    }
    Rectangle {
        anchors.centerIn: parent
        width: scene.windowWidth * 0.70
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(scene.page.toneC.r, scene.page.toneC.g, scene.page.toneC.b, 0.22)
    }
    Rectangle {
        anchors.centerIn: parent
        width: scene.windowWidth * 0.92
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }
    MusicHorizon {
        anchors.bottom: parent.bottom
        width: parent.width
        height: parent.height * 0.34
        color: scene.page.toneA
        opacity: 0.5
    }
    MusicGrain {
        anchors.fill: parent
        color: "#ffffff"
        opacity: 0.12
    }
}
