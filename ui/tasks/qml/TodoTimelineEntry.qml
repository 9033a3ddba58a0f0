import QtQuick
import QtQuick.Layouts
import Lunobe.Core

// One open item of the timeline: the time column, status badge and title,
// the line under it, the overdue note and the entry's actions.
Rectangle {
    id: entry
    property var item: ({})  // {id, timeText, badge, badgeTone, title, line, overdueLine, actions}
    property bool touch: false
    property real timeColumn: 48
    signal action(string name)

    readonly property real pad: touch ? 16 : 14

    implicitHeight: row.implicitHeight + 2 * pad
    radius: Theme.radius
    color: Theme.surface
    border.width: 1
    border.color: Theme.line

    RowLayout {
        id: row
        x: entry.pad
        y: entry.pad
        width: entry.width - 2 * entry.pad
        spacing: entry.touch ? 10 : 12

        TabularFigures {
            objectName: "timelineTime"
            Layout.preferredWidth: entry.timeColumn
            Layout.minimumWidth: entry.timeColumn
            Layout.maximumWidth: entry.timeColumn
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            text: entry.item.timeText || ""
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
                    text: entry.item.badge || ""
                    tone: entry.item.badgeTone || "plain"
                    touch: entry.touch
                }
                Text {
                    Layout.fillWidth: true
                    text: entry.item.title || ""
                    color: Theme.text
                    elide: Text.ElideRight
                    font.family: Theme.headingFontFamily
                    font.pixelSize: entry.touch ? 15 : 14
                    font.weight: Font.DemiBold
                }
            }
            Text {
                Layout.fillWidth: true
                text: entry.item.line || ""
                color: Theme.muted
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: entry.touch ? 13 : 12
            }
            Text {
                objectName: "timelineOverdue"
                Layout.fillWidth: true
                visible: text !== ""
                text: entry.item.overdueLine || ""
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
                    model: entry.item.actions || []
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
