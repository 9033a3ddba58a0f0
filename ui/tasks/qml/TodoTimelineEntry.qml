import QtQuick
import QtQuick.Layouts
import Lunobe.Core

// One open item of the timeline: the time column, status badge and title,
// the line under it, the overdue note and the entry's actions. The first
// entry of a group carries the group's heading with its ringed dot, and each
// entry draws its stretch of the thin line the groups hang on. Its
// properties are the roles of a timeline row of the page model.
Item {
    id: entry
    required property double todoId
    required property string groupKey
    required property string groupLabel
    required property string groupCount
    required property bool firstInGroup
    required property bool lastInGroup
    required property bool lastGroup
    required property string timeText
    required property string badge
    required property string badgeTone
    required property string title
    required property string line
    required property string overdueLine
    required property var actions  // [TodoEntryAction {action, label}]
    property bool touch: false
    property real timeColumn: 48
    signal action(string name)

    readonly property real pad: touch ? 16 : 14
    readonly property bool overdue: groupKey === "overdue"
    readonly property color tone: overdue ? "#df8891" : Theme.accentBright
    readonly property real rail: 7.5
    readonly property real headingHeight: firstInGroup ? 22 + 10 : 0
    // 10 px between the entries of a group, 22 px between groups.
    readonly property real after: !lastInGroup ? 10 : lastGroup ? 0 : 22

    implicitHeight: headingHeight + card.implicitHeight + after

    // This entry's stretch of the line: from its group's dot down to the
    // next group; the last group's line stops short of its end.
    Rectangle {
        x: entry.rail - 0.5
        y: entry.firstInGroup ? 11 : 0
        width: 1
        height: (entry.lastInGroup && entry.lastGroup ? entry.height - 20 : entry.height) - y
        visible: height > 0
        color: Theme.lineStrong
    }
    Rectangle {
        objectName: "timelineDot"
        visible: entry.firstInGroup
        x: entry.rail - width / 2
        y: 11 - height / 2
        width: 15
        height: 15
        radius: 7.5
        color: Theme.bg
        border.width: 2
        border.color: Qt.rgba(entry.tone.r, entry.tone.g, entry.tone.b, 0.55)
        Rectangle {
            anchors.centerIn: parent
            width: 5
            height: 5
            radius: 2.5
            color: entry.tone
        }
    }
    Row {
        visible: entry.firstInGroup
        x: 28
        height: 22
        spacing: 8
        Text {
            id: groupLabelText
            anchors.verticalCenter: parent.verticalCenter
            text: entry.groupLabel
            Accessible.role: Accessible.Heading
            Accessible.name: text
            color: entry.overdue ? "#df8891" : Theme.text
            font.family: Theme.headingFontFamily
            font.pixelSize: 14
            font.weight: Font.Bold
        }
        Text {
            anchors.baseline: groupLabelText.baseline
            text: entry.groupCount
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: Theme.faint
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
    }

    Rectangle {
        id: card
        x: 28
        y: entry.headingHeight
        width: entry.width - 28
        implicitHeight: row.implicitHeight + 2 * entry.pad
        height: implicitHeight
        radius: Theme.radius
        color: Theme.surface
        border.width: 1
        border.color: Theme.line

        RowLayout {
            id: row
            x: entry.pad
            y: entry.pad
            width: card.width - 2 * entry.pad
            spacing: entry.touch ? 10 : 12

            TabularFigures {
                objectName: "timelineTime"
                Layout.preferredWidth: entry.timeColumn
                Layout.minimumWidth: entry.timeColumn
                Layout.maximumWidth: entry.timeColumn
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 2
                text: entry.timeText
                color: Theme.accentBright
                // The narrow column is 37 px: "00:00" must still fit.
                pixelSize: entry.timeColumn < 40 ? 12 : 15
                weight: Font.DemiBold
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 5
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    TaskChip {
                        text: entry.badge
                        tone: entry.badgeTone
                        touch: entry.touch
                    }
                    Text {
                        Layout.fillWidth: true
                        text: entry.title
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        color: Theme.text
                        elide: Text.ElideRight
                        font.family: Theme.headingFontFamily
                        font.pixelSize: entry.touch ? 15 : 14
                        font.weight: Font.DemiBold
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: TextWrap.keepEnd(entry.line)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: entry.line
                    color: Theme.muted
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: entry.touch ? 13 : 12
                }
                Text {
                    objectName: "timelineOverdue"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: TextWrap.keepEnd(entry.overdueLine)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: entry.overdueLine
                    color: "#df8891"
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                }
                Flow {
                    Layout.fillWidth: true
                    Layout.topMargin: 5
                    spacing: 6
                    Repeater {
                        model: entry.actions
                        delegate: TodoButton {
                            required property var modelData
                            required property int index
                            compact: true
                            touch: entry.touch
                            kind: index === 0 ? "soft" : "secondary"
                            text: modelData.label
                            onClicked: entry.action(modelData.action)
                        }
                    }
                }
            }
        }
    }
}
