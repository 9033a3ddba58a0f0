import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Lunobe.Core
import Lunobe.Tasks

// The notice of a finished focus phase, over the top right of the main
// window (across its width in the narrow layout). It shows while the focus
// timer holds a notice; the timer hides it again.
Item {
    id: view
    required property FocusTimer timer
    readonly property bool shown: timer.noticeVisible
    readonly property bool narrow: layout.narrow
    readonly property Item card: cardItem
    readonly property T.Popup popup: popup

    // What the card shows; kept while it fades out after the notice is gone.
    property string title
    property string description
    property string label
    property bool manual: false
    Binding { target: view; property: "title"; value: view.timer ? view.timer.noticeTitle : ""; when: view.shown; restoreMode: Binding.RestoreNone }
    Binding { target: view; property: "description"; value: view.timer ? view.timer.noticeDescription : ""; when: view.shown; restoreMode: Binding.RestoreNone }
    Binding { target: view; property: "label"; value: view.timer ? view.timer.noticeLabel : ""; when: view.shown; restoreMode: Binding.RestoreNone }
    Binding { target: view; property: "manual"; value: view.timer ? view.timer.noticeManual : false; when: view.shown; restoreMode: Binding.RestoreNone }

    // Amber marks a notice that waits for the user; darker on light surfaces
    // so its text stays readable.
    readonly property color amber: "#f1b66f"
    readonly property color amberText: Theme.dark ? "#f1c48c" : "#b0702a"
    readonly property color tone: manual ? amber : Theme.accent
    readonly property color toneText: manual ? amberText : Theme.accentBright

    ShellModel {
        id: layout
        windowWidth: popup.parent ? popup.parent.width : 1280
    }

    // Every notice, also one that replaces a shown one, is announced once
    // its card is on screen.
    function announce() {
        if (view.shown)
            NoticeAlert.raise(cardItem)
    }
    Connections {
        target: view.timer
        function onNoticeChanged() {
            if (view.shown)
                announceSoon.restart()
        }
    }
    // On the next pass of the event loop, when the card shows the new texts.
    Timer {
        id: announceSoon
        interval: 0
        onTriggered: view.announce()
    }

    T.Popup {
        id: popup
        parent: T.Overlay.overlay
        readonly property real areaWidth: parent ? parent.width : 0
        width: view.narrow ? Math.max(0, areaWidth - 20) : Math.min(430, Math.max(0, areaWidth - 48))
        x: view.narrow ? 10 : areaWidth - width - 24
        y: view.narrow ? 68 : 92
        padding: 0
        modal: false
        dim: false
        focus: false
        closePolicy: T.Popup.NoAutoClose
        visible: view.shown
        background: null
        implicitHeight: cardItem.implicitHeight

        enter: Transition {
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180; easing.type: Easing.OutCubic }
                NumberAnimation { target: rise; property: "y"; from: -8; to: 0; duration: 220; easing.type: Easing.OutCubic }
            }
        }
        exit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 160; easing.type: Easing.InCubic }
        }

        contentItem: Item {
            implicitHeight: cardItem.implicitHeight
            transform: Translate { id: rise; y: 0 }

            RectangularGlow {
                anchors.fill: cardItem
                anchors.topMargin: Theme.shadow.y / 2
                anchors.bottomMargin: -Theme.shadow.y / 2
                glowRadius: Math.min(Theme.shadow.blur / 2, 28)
                spread: 0
                cornerRadius: cardItem.radius + glowRadius
                color: Theme.shadow.color
            }

            Rectangle {
                id: cardItem
                objectName: "focusNoticeCard"
                width: parent.width
                implicitHeight: grid.implicitHeight + 32
                radius: Theme.radius
                color: Theme.surfaceSolid
                border.width: 1
                border.color: view.manual ? Qt.rgba(view.amber.r, view.amber.g, view.amber.b, 0.75) : Theme.lineStrong

                Accessible.role: Accessible.AlertMessage
                Accessible.name: view.title
                Accessible.description: view.description

                GridLayout {
                    id: grid
                    objectName: "focusNoticeGrid"
                    anchors.fill: parent
                    anchors.margins: 16
                    columns: view.narrow ? 2 : 3
                    columnSpacing: 12
                    rowSpacing: 12

                    Rectangle {
                        id: badge
                        objectName: "focusNoticeBadge"
                        Layout.alignment: Qt.AlignTop
                        Layout.preferredWidth: 38
                        Layout.preferredHeight: 38
                        radius: 19
                        color: Qt.rgba(view.tone.r, view.tone.g, view.tone.b, view.manual ? 0.18 : 0.16)
                        border.width: 1
                        border.color: Qt.rgba(view.tone.r, view.tone.g, view.tone.b, 0.55)
                        Icon {
                            anchors.centerIn: parent
                            name: "timer"
                            size: 18
                            color: view.toneText
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        spacing: 3
                        Text {
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            objectName: "focusNoticeLabel"
                            Layout.fillWidth: true
                            text: view.label
                            color: view.toneText
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 10
                            font.weight: Font.DemiBold
                            font.letterSpacing: 1.2
                        }
                        Text {
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            objectName: "focusNoticeTitle"
                            Layout.fillWidth: true
                            text: view.title
                            color: Theme.text
                            wrapMode: Text.Wrap
                            font.family: Theme.headingFontFamily
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                        }
                        Text {
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            objectName: "focusNoticeDescription"
                            Layout.fillWidth: true
                            Layout.topMargin: 1
                            text: view.description
                            color: Theme.muted
                            wrapMode: Text.Wrap
                            lineHeight: 1.45
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                    }

                    Row {
                        id: buttons
                        objectName: "focusNoticeButtons"
                        Layout.alignment: view.narrow ? Qt.AlignRight : (Qt.AlignRight | Qt.AlignTop)
                        Layout.columnSpan: view.narrow ? 2 : 1
                        spacing: 8

                        T.AbstractButton {
                            id: switchButton
                            objectName: "focusNoticeSwitch"
                            visible: view.manual
                            text: "立即切换"
                            height: 32
                            implicitWidth: switchText.implicitWidth + 28
                            hoverEnabled: true
                            focusPolicy: Qt.TabFocus
                            Accessible.role: Accessible.Button
                            Accessible.name: text
                            Accessible.onPressAction: clicked()
                            onClicked: if (view.timer) view.timer.onToggleFocus()
                            background: Rectangle {
                                radius: 9
                                color: view.amber
                                opacity: switchButton.down ? 0.8 : (switchButton.hovered ? 0.92 : 1)
                                border.width: switchButton.visualFocus ? 2 : 0
                                border.color: Theme.text
                            }
                            contentItem: Text {
                                id: switchText
                                text: switchButton.text
                                color: "#2b1d0c"
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                            }
                        }

                        T.AbstractButton {
                            id: closeButton
                            objectName: "focusNoticeClose"
                            width: 32
                            height: 32
                            hoverEnabled: true
                            focusPolicy: Qt.TabFocus
                            Accessible.role: Accessible.Button
                            Accessible.name: "关闭提醒"
                            Accessible.onPressAction: clicked()
                            onClicked: if (view.timer) view.timer.closeNotice()
                            background: Rectangle {
                                radius: 9
                                color: closeButton.hovered ? Theme.surfaceRaised : "transparent"
                                border.width: 1
                                border.color: closeButton.hovered || closeButton.visualFocus ? Theme.lineStrong : Theme.line
                            }
                            contentItem: Item {
                                Icon {
                                    anchors.centerIn: parent
                                    name: "close"
                                    size: 15
                                    color: closeButton.hovered ? Theme.text : Theme.muted
                                }
                            }
                            ShellToolTip {
                                visible: closeButton.hovered
                                text: "关闭提醒"
                            }
                        }
                    }
                }
            }
        }
    }
}
