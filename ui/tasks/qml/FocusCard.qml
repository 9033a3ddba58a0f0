import QtQuick
import QtQuick.Layouts
import Lunobe.Core
import Lunobe.Tasks

// The focus card and the focus figures of the to-do page. Texts and states
// come from the focus timer.
ColumnLayout {
    id: card
    required property FocusTimer timer
    property bool touch: false
    spacing: 14

    readonly property bool awaiting: timer.awaiting
    readonly property bool running: timer.running

    component Caption: Text {
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        color: Theme.faint
        font.family: Theme.fontFamily
        font.pixelSize: 9
        font.weight: Font.Bold
        font.letterSpacing: 1.8
    }

    // One all-time counter: the accent bar, the figure and its label.
    component Figure: Row {
        id: figure
        property int value
        property string label
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: 12
        Rectangle {
            width: 3
            height: figureColumn.height
            radius: 1.5
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.accentBright }
                GradientStop { position: 1; color: Theme.accent }
            }
        }
        Column {
            id: figureColumn
            spacing: 2
            TabularFigures {
                text: String(figure.value)
                color: Theme.text
                pixelSize: 26
                weight: Font.Bold
                family: Theme.headingFontFamily
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: figure.label
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }
        }
    }

    Rectangle {
        objectName: "focusCard"
        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight + 44
        radius: Theme.radius
        color: Theme.surface
        border.width: 1
        border.color: Theme.line

        ColumnLayout {
            id: cardColumn
            x: 22
            y: 22
            width: parent.width - 44
            spacing: 18

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 5
                    Caption { text: "POMODORO" }
                    Text {
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        objectName: "focusPhaseTitle"
                        Layout.fillWidth: true
                        text: card.timer ? card.timer.phaseTitle : ""
                        color: Theme.text
                        elide: Text.ElideRight
                        font.family: Theme.headingFontFamily
                        font.pixelSize: 18
                        font.weight: Font.Bold
                    }
                }
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 36
                    implicitHeight: 36
                    radius: 11
                    color: Theme.accentSoft
                    Icon {
                        anchors.centerIn: parent
                        name: "timer"
                        size: 19
                        color: Theme.accentBright
                    }
                }
            }

            // The ring: a thin full circle and, over it, the share still ahead.
            Item {
                id: ring
                objectName: "focusRing"
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 190
                implicitHeight: 190
                readonly property real stroke: 5
                readonly property color arcColor: card.awaiting ? "#f1b66f" : Theme.accentBright

                FocusRing {
                    objectName: "focusRingFigure"
                    anchors.fill: parent
                    // Room around the circle for the glow.
                    anchors.margins: -18
                    diameter: 190
                    stroke: ring.stroke
                    trackColor: Theme.line
                    arcColor: ring.arcColor
                    glowRadius: 10
                    glowOpacity: 0.55
                    share: card.timer ? card.timer.ringShare : 1
                    easing: 400
                }

                Column {
                    anchors.centerIn: parent
                    spacing: 4
                    TabularFigures {
                        objectName: "focusTime"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: card.timer ? card.timer.timeText : "25:00"
                        color: card.awaiting ? "#f1c48c" : Theme.text
                        pixelSize: 34
                        weight: Font.Bold
                        family: Theme.headingFontFamily
                        letterSpacing: 0.5
                    }
                    Text {
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        objectName: "focusRingStatus"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: card.timer ? card.timer.ringStatus : ""
                        color: card.awaiting ? "#f1c48c" : card.running ? Theme.accentBright : Theme.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.letterSpacing: 1
                    }
                }
            }

            TodoButton {
                id: mainButton
                objectName: "focusMainButton"
                Layout.fillWidth: true
                kind: "primary"
                touch: card.touch
                iconName: card.timer ? card.timer.buttonIcon : "play"
                iconSize: 16
                fontSize: card.touch ? 15 : 14
                text: card.timer ? card.timer.buttonLabel : ""
                onClicked: card.timer.onToggleFocus()
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                TodoFilterButton {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "25 分钟"
                    touch: card.touch
                    active: card.timer ? card.timer.mode === "focus" : false
                    onClicked: card.timer.onSetMode("focus")
                }
                TodoFilterButton {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "5 分钟休息"
                    touch: card.touch
                    active: card.timer ? card.timer.mode === "break" : false
                    onClicked: card.timer.onSetMode("break")
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.line
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Text {
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: "阶段切换"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                    Text {
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        objectName: "focusTransitionHint"
                        Layout.fillWidth: true
                        text: card.timer ? card.timer.transitionHint : ""
                        color: Theme.muted
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                    }
                }
                TodoSegments {
                    objectName: "transitionSwitch"
                    options: [{ value: "auto", label: "自动" }, { value: "manual", label: "手动" }]
                    current: card.timer ? card.timer.transitionMode : "manual"
                    touch: card.touch
                    segmentWidth: card.touch ? 60 : 48
                    onPicked: (value) => card.timer.onTransitionMode(value)
                }
            }
        }
    }

    // The figures: the all-time counters.
    Rectangle {
        objectName: "focusFigures"
        Layout.fillWidth: true
        implicitHeight: figures.implicitHeight + 40
        radius: Theme.radius
        color: Theme.surface
        border.width: 1
        border.color: Theme.line
        ColumnLayout {
            id: figures
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 14
            Caption { text: "TODAY" }
            RowLayout {
                Layout.fillWidth: true
                spacing: 16
                Figure {
                    value: card.timer ? card.timer.completedSessions : 0
                    label: "完成番茄"
                }
                Figure {
                    value: card.timer ? card.timer.focusMinutes : 0
                    label: "专注分钟"
                }
            }
        }
    }
}
