import QtQuick
import Lunobe.Core
import Lunobe.Tasks

// The focus timer of the floating card: phase, remaining time and the round
// start or pause button. In the compact card it has no tint and smaller digits.
Rectangle {
    id: strip
    required property FocusTimer timer
    property bool compact: false

    function tint(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }

    implicitHeight: compact ? 44 : 58
    radius: 12
    color: compact ? "transparent" : tint(Theme.floatAccent, 0.09)
    border.width: compact ? 0 : 1
    border.color: tint(Theme.floatAccent, 0.16)

    Row {
        anchors.left: parent.left
        anchors.leftMargin: strip.compact ? 4 : 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        IconPainter {
            anchors.verticalCenter: parent.verticalCenter
            name: "timer"
            width: 15
            height: 15
            color: Theme.floatAccent
        }
        FloatingLabel {
            anchors.verticalCenter: parent.verticalCenter
            text: strip.timer.stripLabel
            color: strip.tint(Theme.floatText, 0.6)
            font.family: Theme.fontFamily
            font.pixelSize: Theme.floatingLabel
            font.weight: Font.DemiBold
            font.letterSpacing: 1
        }
        FloatingLabel {
            objectName: "floatingTimerText"
            anchors.verticalCenter: parent.verticalCenter
            text: strip.timer.timeText
            color: Theme.floatText
            font.family: Theme.fontFamily
            font.pixelSize: strip.compact ? Theme.floatingTimer - 5 : Theme.floatingTimer
            font.weight: Font.DemiBold
        }
    }
    FloatingButton {
        objectName: "floatingTimerButton"
        anchors.right: parent.right
        anchors.rightMargin: strip.compact ? 4 : 12
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: strip.compact ? 30 : 34
        implicitHeight: implicitWidth
        filled: true
        iconName: strip.timer.stripIcon
        iconSize: 14
        tip: strip.timer.buttonLabel
        onClicked: strip.timer.onToggleFocus()
    }
}
