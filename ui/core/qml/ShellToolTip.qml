import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A small tooltip in the theme's raised surface, shown while its parent is hovered.
T.ToolTip {
    id: tip
    delay: 450
    timeout: -1
    margins: 6
    padding: 7
    leftPadding: 10
    rightPadding: 10
    y: parent ? parent.height + 6 : 0
    x: parent ? Math.round((parent.width - implicitWidth) / 2) : 0
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    closePolicy: T.Popup.NoAutoClose

    contentItem: Text {
        text: tip.text
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 11
    }
    background: Rectangle {
        color: Theme.surfaceRaised
        radius: 8
        border.width: 1
        border.color: Theme.lineStrong
    }
}
