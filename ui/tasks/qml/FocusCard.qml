import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects
import Lunobe.Core

// The focus card and today's focus figures of the to-do page.
ColumnLayout {
    id: card
    property var timer
    spacing: 14

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight + 40
        radius: Theme.radius
        color: Theme.surface
        border.width: 1
        border.color: Theme.line

        ColumnLayout {
            id: cardColumn
            anchors.fill: parent
            anchors.margins: 20
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    spacing: 2
                    Text {
                        text: "POMODORO"
                        color: Theme.faint
                        font.family: Theme.fontFamily
                        font.pixelSize: 9
                        font.letterSpacing: 2
                    }
                    Text {
                        text: card.timer ? card.timer.phaseTitle : ""
                        color: Theme.text
                        font.family: Theme.headingFontFamily
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                    }
                }
                Item { Layout.fillWidth: true }
                Icon { name: "timer"; size: 20; color: Theme.accentBright }
            }

            Item {
                id: ring
                objectName: "focusRing"
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 190
                implicitHeight: 190
                readonly property bool awaiting: card.timer ? card.timer.awaiting : false
                property real share: card.timer ? card.timer.ringShare : 1
                Behavior on share { NumberAnimation { duration: 400; easing.type: Easing.Linear } }

                Shape {
                    anchors.fill: parent
                    layer.enabled: true
                    layer.samples: 4
                    ShapePath {
                        strokeColor: Theme.line
                        strokeWidth: 6
                        fillColor: "transparent"
                        PathAngleArc { centerX: 95; centerY: 95; radiusX: 88; radiusY: 88; startAngle: 0; sweepAngle: 360 }
                    }
                }
                Shape {
                    id: arc
                    anchors.fill: parent
                    layer.enabled: true
                    layer.samples: 4
                    visible: ring.share > 0
                    ShapePath {
                        strokeColor: ring.awaiting ? "#f1b66f" : Theme.accentBright
                        strokeWidth: 6
                        capStyle: ShapePath.RoundCap
                        fillColor: "transparent"
                        PathAngleArc { centerX: 95; centerY: 95; radiusX: 88; radiusY: 88; startAngle: -90; sweepAngle: 360 * ring.share }
                    }
                }
                Glow {
                    anchors.fill: arc
                    source: arc
                    radius: 8
                    color: Theme.accentBright
                    opacity: 0.45
                    visible: arc.visible
                }
                Column {
                    anchors.centerIn: parent
                    spacing: 4
                    Text {
                        objectName: "focusTime"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: card.timer ? card.timer.timeText : "25:00"
                        color: ring.awaiting ? "#f1c48c" : Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 34
                        font.weight: Font.DemiBold
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: card.timer ? card.timer.ringStatus : ""
                        color: Theme.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.readableSmallText + 1
                    }
                }
            }

            Button {
                id: mainButton
                objectName: "focusMainButton"
                Layout.fillWidth: true
                implicitHeight: 40
                text: card.timer ? card.timer.buttonLabel : ""
                Accessible.name: text
                onClicked: card.timer.onToggleFocus()
                contentItem: Row {
                    spacing: 8
                    anchors.centerIn: parent
                    Icon { name: card.timer ? card.timer.buttonIcon : "play"; size: 16; color: "#ffffff"; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: mainButton.text
                        color: "#ffffff"
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                background: Rectangle { radius: 10; color: Theme.accent; opacity: mainButton.down ? 0.85 : 1 }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: [{ mode: "focus", label: "25 分钟" }, { mode: "break", label: "5 分钟休息" }]
                    delegate: Button {
                        required property var modelData
                        Layout.fillWidth: true
                        implicitHeight: 32
                        text: modelData.label
                        Accessible.name: text
                        readonly property bool current: card.timer && card.timer.mode === modelData.mode
                        onClicked: card.timer.onSetMode(modelData.mode)
                        contentItem: Text {
                            text: parent.text
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: parent.current ? Theme.text : Theme.muted
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                        background: Rectangle {
                            radius: 8
                            color: parent.current ? Theme.accentSoft : "transparent"
                            border.width: 1
                            border.color: parent.current ? Theme.accent : Theme.line
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text { text: "阶段切换"; color: Theme.text; font.family: Theme.fontFamily; font.pixelSize: 13 }
                    Text {
                        Layout.fillWidth: true
                        text: card.timer ? card.timer.transitionHint : ""
                        color: Theme.muted
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.readableSmallText
                    }
                }
                Row {
                    spacing: 0
                    Repeater {
                        model: [{ mode: "auto", label: "自动" }, { mode: "manual", label: "手动" }]
                        delegate: Button {
                            required property var modelData
                            implicitWidth: 46
                            implicitHeight: 28
                            text: modelData.label
                            Accessible.name: text
                            readonly property bool current: card.timer && card.timer.transitionMode === modelData.mode
                            onClicked: card.timer.onTransitionMode(modelData.mode)
                            contentItem: Text {
                                text: parent.text
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                color: parent.current ? "#ffffff" : Theme.muted
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                            }
                            background: Rectangle { radius: 8; color: parent.current ? Theme.accent : Theme.surfaceRaised }
                        }
                    }
                }
            }
        }
    }

    // Today's figures: the all-time counters.
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: figures.implicitHeight + 36
        radius: Theme.radius
        color: Theme.surface
        border.width: 1
        border.color: Theme.line
        ColumnLayout {
            id: figures
            anchors.fill: parent
            anchors.margins: 18
            spacing: 12
            Text { text: "TODAY"; color: Theme.faint; font.family: Theme.fontFamily; font.pixelSize: 9; font.letterSpacing: 2 }
            RowLayout {
                spacing: 18
                Repeater {
                    model: [
                        { value: card.timer ? card.timer.completedSessions : 0, label: "完成番茄" },
                        { value: card.timer ? card.timer.focusMinutes : 0, label: "专注分钟" }
                    ]
                    delegate: Row {
                        required property var modelData
                        spacing: 10
                        Rectangle { width: 3; height: 38; radius: 2; color: Theme.accentBright }
                        Column {
                            Text {
                                text: modelData.value
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 24
                                font.weight: Font.DemiBold
                            }
                            Text { text: modelData.label; color: Theme.muted; font.family: Theme.fontFamily; font.pixelSize: Theme.readableSmallText }
                        }
                    }
                }
            }
        }
    }
}
