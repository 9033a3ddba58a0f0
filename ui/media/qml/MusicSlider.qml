import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A thin slider of the music views, in the colours its view gives it.
T.Slider {
    id: slider
    property string accessibleName
    property color trackColor: Theme.line
    property color fillColor: Theme.accent
    property color handleColor: Theme.accentBright
    property real thickness: 4
    property real handleSize: 12

    implicitWidth: 200
    implicitHeight: Math.max(handleSize, 16)
    focusPolicy: Qt.TabFocus
    Accessible.name: accessibleName

    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: slider.availableWidth
        height: slider.thickness
        radius: height / 2
        color: slider.trackColor
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: height / 2
            color: slider.fillColor
        }
    }
    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: slider.handleSize
        height: width
        radius: width / 2
        color: slider.handleColor
        border.width: slider.visualFocus ? 2 : 0
        border.color: Theme.text
        scale: slider.pressed || slider.hovered || slider.visualFocus ? 1 : 0.85
    }
}
