import QtQuick
import Lunobe.Core

// The canvas picture: a dotted grid, four numbered node cards joined by
// three gradient lines.
Item {
    width: 380
    height: 380
    Grid {
        anchors.centerIn: parent
        columns: 13
        spacing: 22
        Repeater {
            model: 13 * 13
            Rectangle {
                width: 2
                height: 2
                radius: 1
                color: Qt.rgba(1, 1, 1, 0.14)
            }
        }
    }
    // From the middle of one card to the next: 灵感 → 整理 → 判断 → 行动.
    Repeater {
        model: [{ x1: 95, y1: 102, x2: 255, y2: 82 }, { x1: 255, y1: 82, x2: 125, y2: 272 },
                { x1: 125, y1: 272, x2: 285, y2: 272 }]
        Rectangle {
            id: joint
            required property var modelData
            x: joint.modelData.x1
            y: joint.modelData.y1
            width: Math.hypot(joint.modelData.x2 - joint.modelData.x1, joint.modelData.y2 - joint.modelData.y1)
            height: 3
            radius: 1.5
            transformOrigin: Item.Left
            rotation: Math.atan2(joint.modelData.y2 - joint.modelData.y1, joint.modelData.x2 - joint.modelData.x1) * 180 / Math.PI
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.accentBright }
                GradientStop { position: 1; color: Theme.mint }
            }
        }
    }
    Repeater {
        model: [{ x: 40, y: 80, name: "灵感" }, { x: 200, y: 60, name: "整理" }, { x: 70, y: 250, name: "判断" },
                { x: 230, y: 250, name: "行动" }]
        Rectangle {
            id: card
            required property var modelData
            required property int index
            x: card.modelData.x
            y: card.modelData.y
            width: 110
            height: 44
            radius: 12
            color: Qt.rgba(0.09, 0.1, 0.15, 0.92)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.18)
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 10
                spacing: 9
                Rectangle {
                    width: 22
                    height: 22
                    radius: 7
                    color: Theme.accent
                    Text {
                        anchors.centerIn: parent
                        text: String(card.index + 1)
                        color: "#ffffff"
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.Bold
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.modelData.name
                    color: "#ffffff"
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
