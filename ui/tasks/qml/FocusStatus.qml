import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Tasks

// The focus status at the bottom of the sidebar: a state dot, the label, the
// time and a small button that starts, pauses or switches the timer.
Rectangle {
    id: status
    required property FocusTimer timer
    // "idle", "running" or "awaiting".
    readonly property string kind: timer.statusKind
    readonly property color amber: "#f1b66f"
    // On screen: the window is shown and not minimised.
    readonly property bool seen: Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized

    implicitWidth: 180
    implicitHeight: 54
    radius: Math.min(Theme.radius, 12)
    color: Theme.surface
    border.width: 1
    border.color: kind === "awaiting" ? Qt.rgba(amber.r, amber.g, amber.b, 0.45) : Theme.line

    Item {
        id: dotBox
        width: 18
        height: 18
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter

        // A ring round the dot that swells out and back with every second
        // the timer counts, while it runs and the window is seen. It changes
        // in the frames that show the new time, so it costs none of its own.
        Rectangle {
            id: halo
            objectName: "focusStatusHalo"
            readonly property bool out: status.timer ? status.timer.seconds % 2 === 1 : false
            anchors.centerIn: parent
            width: 8
            height: 8
            radius: 4
            color: Theme.mint
            visible: status.kind === "running" && status.seen
            scale: out ? 2.3 : 1.5
            opacity: out ? 0.16 : 0.34
        }
        Rectangle {
            id: dot
            objectName: "focusStatusDot"
            anchors.centerIn: parent
            width: 8
            height: 8
            radius: 4
            color: status.kind === "running" ? Theme.mint
                 : status.kind === "awaiting" ? status.amber
                 : Theme.faint
            Behavior on color {
                enabled: status.seen
                ColorAnimation { duration: 200 }
            }
        }
    }

    Column {
        anchors.left: dotBox.right
        anchors.leftMargin: 6
        anchors.right: button.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1
        Text {
            objectName: "focusStatusLabel"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            width: parent.width
            text: status.timer ? status.timer.sidebarLabel : ""
            color: Theme.muted
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 10
            font.weight: Font.Medium
        }
        // The theme's fonts have digits of one width, so the time keeps its
        // place as it counts.
        Text {
            objectName: "focusStatusTime"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: status.timer ? status.timer.timeText : ""
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            font.letterSpacing: 0.4
        }
    }

    T.AbstractButton {
        id: button
        objectName: "focusStatusButton"
        readonly property string iconName: status.timer ? status.timer.sidebarIcon : "play"
        width: 30
        height: 30
        anchors.right: parent.right
        anchors.rightMargin: 11
        anchors.verticalCenter: parent.verticalCenter
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.Button
        Accessible.name: status.timer ? status.timer.buttonLabel : ""
        Accessible.onPressAction: clicked()
        onClicked: if (status.timer) status.timer.onToggleFocus()

        background: Rectangle {
            radius: 9
            color: button.down ? Theme.accent
                 : button.hovered ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.28)
                 : Theme.accentSoft
            border.width: button.visualFocus ? 1 : 0
            border.color: Theme.accentBright
        }
        contentItem: Item {
            IconPainter {
                objectName: "focusStatusIcon"
                anchors.centerIn: parent
                name: button.iconName
                width: 14
                height: width
                color: button.down ? "#ffffff" : Theme.accentBright
            }
        }
    }
}
