import QtQuick
import Lunobe.Core

// A stand-in for the floating to-do widget until its feature provides it:
// the floating panel colours with the name, date and weather line, and the
// number of open to-dos. `closable` adds a close button (the in-page widget).
Item {
    id: widget
    required property MainRoot root
    property bool closable: false
    signal closeRequested()

    implicitWidth: 340
    implicitHeight: 190

    function rgba(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }

    Rectangle {
        id: panel
        anchors.fill: parent
        radius: 18
        border.width: 1
        border.color: widget.rgba(Theme.floatText, 0.12)
        gradient: Gradient {
            GradientStop { position: 0; color: widget.rgba(Theme.floatPanelA, 0.94) }
            GradientStop { position: 1; color: widget.rgba(Theme.floatPanelB, 0.96) }
        }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 18
        spacing: 6
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: widget.root ? widget.root.displayName : ""
            color: widget.rgba(Theme.floatText, 0.62)
            font.family: Theme.fontFamily
            font.pixelSize: Theme.floatingLabel
            font.weight: Font.DemiBold
            font.letterSpacing: 1.4
        }
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: widget.root ? widget.root.dateLabel : ""
            color: Theme.floatText
            font.family: Theme.headingFontFamily
            font.pixelSize: Theme.floatingTimer
            font.weight: Font.DemiBold
        }
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: widget.root ? widget.root.weatherLabel : ""
            color: widget.rgba(Theme.floatText, 0.7)
            font.family: Theme.fontFamily
            font.pixelSize: Theme.floatingMeta
        }
        Item { width: 1; height: 8 }
        Row {
            spacing: 8
            Rectangle {
                width: 26
                height: 26
                radius: 9
                color: widget.rgba(Theme.floatAccent, 0.18)
                IconPainter {
                    anchors.centerIn: parent
                    name: "check"
                    width: 15
                    height: width
                    color: Theme.floatAccent
                }
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                anchors.verticalCenter: parent.verticalCenter
                text: widget.root ? String(widget.root.openTodoCount) : ""
                color: Theme.floatText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.floatingTask
                font.weight: Font.DemiBold
            }
        }
    }

    Rectangle {
        objectName: "floatingFallbackClose"
        visible: widget.closable
        width: 28
        height: 28
        radius: 9
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        color: closeArea.containsMouse ? widget.rgba(Theme.floatText, 0.14) : widget.rgba(Theme.floatText, 0.07)
        Accessible.role: Accessible.Button
        Accessible.name: "关闭"
        Accessible.onPressAction: widget.closeRequested()
        IconPainter {
            anchors.centerIn: parent
            name: "close"
            width: 14
            height: width
            color: Theme.floatText
        }
        MouseArea {
            id: closeArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: widget.closeRequested()
        }
        ShellToolTip {
            visible: closeArea.containsMouse
            text: "关闭"
        }
    }
}
