import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// One navigation entry: icon and label side by side (sidebar), or icon over
// label (narrow bottom bar). The current one has the soft accent background
// and, in the sidebar, a bright bar on its left edge.
T.AbstractButton {
    id: entry
    property string pageId
    property string label
    property string iconName
    property bool current: false
    property bool compact: false
    // The number in the small badge; negative shows none.
    property int badge: -1

    implicitWidth: compact ? 64 : 180
    implicitHeight: compact ? 54 : 43
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: label
    // The badge's number, read with the entry.
    Accessible.description: badge >= 0 ? String(badge) : ""
    Accessible.selected: current
    // Qt's button template does nothing on an accessibility press; a
    // screen reader's press acts as a click.
    Accessible.onPressAction: if (enabled) clicked()

    readonly property color tone: current ? Theme.text : (hovered ? Theme.text : Theme.muted)

    background: Rectangle {
        radius: 10
        color: entry.current ? Theme.accentSoft : (entry.hovered ? Theme.surface : "transparent")
        border.width: entry.visualFocus ? 1 : 0
        border.color: Theme.lineStrong

        Rectangle {
            visible: entry.current && !entry.compact
            width: 2
            height: parent.height - 18
            radius: 1
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.accentBright
        }
    }

    contentItem: Item {
        // Sidebar form.
        Row {
            visible: !entry.compact
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 11
            IconPainter {
                anchors.verticalCenter: parent.verticalCenter
                name: entry.iconName
                width: 17
                height: width
                color: entry.current ? Theme.accentBright : entry.tone
            }
            PaintedText {
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true  // the entry's own name
                text: entry.label
                color: entry.tone
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: entry.current ? Font.DemiBold : Font.Medium
            }
        }
        // Bottom-bar form.
        Column {
            id: compactForm
            visible: entry.compact
            anchors.centerIn: parent
            spacing: 4
            IconPainter {
                id: compactIcon
                objectName: "navIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                name: entry.iconName
                width: 18
                height: width
                color: entry.current ? Theme.accentBright : entry.tone
            }
            PaintedText {
                anchors.horizontalCenter: parent.horizontalCenter
                Accessible.ignored: true  // the entry's own name
                text: entry.label
                color: entry.tone
                font.family: Theme.fontFamily
                font.pixelSize: 10
                font.weight: entry.current ? Font.DemiBold : Font.Medium
            }
        }
        Rectangle {
            id: badgeBox
            objectName: "navBadge"
            visible: entry.badge >= 0
            readonly property string text: String(entry.badge)
            height: entry.compact ? 15 : 17
            width: Math.max(height, badgeText.implicitWidth + (entry.compact ? 8 : 10))
            radius: height / 2
            color: entry.current ? Theme.accent : Theme.surfaceRaised
            border.width: entry.current ? 0 : 1
            border.color: Theme.line
            // Sidebar: at the entry's right end. Bottom bar: beside the icon's
            // top right corner, clear of the icon however narrow the entry.
            x: entry.compact ? compactForm.x + compactIcon.x + compactIcon.width + 1 : parent.width - width - 12
            y: entry.compact ? Math.max(0, compactForm.y - 5) : (parent.height - height) / 2
            PaintedText {
                id: badgeText
                anchors.centerIn: parent
                Accessible.ignored: true  // the entry's description
                text: badgeBox.text
                color: entry.current ? "#ffffff" : Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: entry.compact ? 8 : 9
                font.weight: Font.DemiBold
            }
        }
    }
}
