import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A thin slider in the floating card's accent.
T.Slider {
    id: slider
    property string accessibleName

    function tint(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }

    implicitWidth: 160
    implicitHeight: 18
    focusPolicy: Qt.TabFocus
    Accessible.name: accessibleName

    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: slider.availableWidth
        height: 4
        radius: 2
        color: slider.tint(Theme.floatText, 0.14)
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: Theme.floatAccent
        }
    }
    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: 12
        height: 12
        radius: 6
        color: Theme.floatAccent
        border.width: slider.visualFocus ? 2 : 0
        border.color: Theme.floatText
    }
}
