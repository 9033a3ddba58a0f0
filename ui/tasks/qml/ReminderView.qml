import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Lunobe.Core
import Lunobe.Tasks

// The reminder window: one card with what is due and the fitting action.
// Texts and actions come from the ReminderRoot.
Item {
    id: view
    required property ReminderRoot root
    required property HostBridge bridge
    required property string windowLabel

    readonly property string themeMode: root.themeMode
    readonly property string themeStyle: root.themeStyle
    function applyTheme() {
        if (root)
            Theme.apply(themeMode, themeStyle)
    }
    onThemeModeChanged: applyTheme()
    onThemeStyleChanged: applyTheme()
    Component.onCompleted: applyTheme()

    readonly property real margin: width <= 760 ? 5 : 9
    readonly property color accentGlow: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.22)

    // A faint accent glow around the card, inside the transparent margin.
    RectangularGlow {
        anchors.fill: card
        glowRadius: view.margin - 1
        spread: 0.15
        cornerRadius: card.radius + glowRadius
        color: view.accentGlow
    }

    Rectangle {
        id: card
        objectName: "reminderCard"
        anchors.fill: parent
        anchors.margins: view.margin
        radius: 24
        // The translucent solid surface, washed with the accent towards the
        // top: only just translucent, as white text behind the window shows
        // through even a few per cent of transparency.
        readonly property color surface: Qt.rgba(Theme.surfaceSolid.r, Theme.surfaceSolid.g, Theme.surfaceSolid.b, 0.985)
        color: surface
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.tint(card.surface, Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, Theme.dark ? 0.1 : 0.06)) }
            GradientStop { position: 0.6; color: card.surface }
        }
        border.width: 1
        border.color: Qt.tint(Theme.lineStrong, Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.18))
        clip: true

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // Header: drags the window, except on the close button.
            Item {
                objectName: "reminderHeader"
                Layout.fillWidth: true
                implicitHeight: 42
                // A press on the header (not on its button) moves the window.
                MouseArea {
                    objectName: "reminderDragArea"
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton
                    onPressed: if (view.root) view.root.startDrag()
                }
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 9
                    Item {
                        width: 7
                        height: 7
                        anchors.verticalCenter: parent.verticalCenter
                        RectangularGlow {
                            anchors.fill: dot
                            glowRadius: 5
                            spread: 0.2
                            cornerRadius: 3.5 + glowRadius
                            color: Qt.rgba(Theme.accentBright.r, Theme.accentBright.g, Theme.accentBright.b, 0.55)
                        }
                        Rectangle {
                            id: dot
                            anchors.fill: parent
                            radius: 3.5
                            color: Theme.accentBright
                        }
                    }
                    Text {
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        anchors.verticalCenter: parent.verticalCenter
                        text: "LUNOBE REMINDER"
                        color: Theme.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 9
                        font.weight: Font.Bold
                        font.letterSpacing: 2.2
                    }
                }
                T.AbstractButton {
                    id: closeButton
                    objectName: "reminderClose"
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28
                    height: 28
                    hoverEnabled: true
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: "关闭提醒"
                    Accessible.onPressAction: clicked()
                    onClicked: view.root.dismiss()
                    contentItem: Item {
                        Icon {
                            anchors.centerIn: parent
                            name: "close"
                            size: 16
                            color: closeButton.hovered ? Theme.text : Theme.muted
                        }
                    }
                    background: Rectangle {
                        radius: width / 2
                        color: closeButton.hovered ? Theme.surfaceRaised : "transparent"
                        border.width: closeButton.visualFocus ? 2 : closeButton.hovered ? 1 : 0
                        border.color: closeButton.visualFocus ? Theme.accent : Theme.line
                    }
                    ShellToolTip {
                        visible: closeButton.hovered
                        text: "关闭提醒"
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.line
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 14
                Layout.rightMargin: 20
                spacing: 14

                // The companion floats in front of a breathing accent disc.
                Item {
                    objectName: "reminderCompanion"
                    Layout.alignment: Qt.AlignVCenter
                    implicitWidth: 138
                    implicitHeight: 138

                    Item {
                        id: disc
                        anchors.centerIn: parent
                        width: 190
                        height: 190
                        layer.enabled: true
                        layer.effect: FastBlur { radius: 36; transparentBorder: true }
                        Rectangle {
                            anchors.centerIn: parent
                            width: 104
                            height: 104
                            radius: 52
                            color: Theme.accent
                        }
                        SequentialAnimation on scale {
                            loops: Animation.Infinite
                            NumberAnimation { from: 0.88; to: 1.08; duration: 1600; easing.type: Easing.InOutSine }
                            NumberAnimation { from: 1.08; to: 0.88; duration: 1600; easing.type: Easing.InOutSine }
                        }
                        SequentialAnimation on opacity {
                            loops: Animation.Infinite
                            NumberAnimation { from: 0.5; to: 0.75; duration: 1600; easing.type: Easing.InOutSine }
                            NumberAnimation { from: 0.75; to: 0.5; duration: 1600; easing.type: Easing.InOutSine }
                        }
                    }
                    Image {
                        id: companion
                        width: 138
                        height: 138
                        source: "qrc:/companions/vonta-chibi-human-v1.png"
                        sourceSize.height: 276
                        fillMode: Image.PreserveAspectFit
                        smooth: true
                        mipmap: true
                        asynchronous: true
                        Accessible.role: Accessible.Graphic
                        Accessible.name: "Lunobe桌面伙伴"
                        SequentialAnimation on y {
                            loops: Animation.Infinite
                            NumberAnimation { from: 0; to: -7; duration: 1800; easing.type: Easing.InOutSine }
                            NumberAnimation { from: -7; to: 0; duration: 1800; easing.type: Easing.InOutSine }
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 5
                    Text {
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        objectName: "reminderCaption"
                        Layout.fillWidth: true
                        text: view.root ? view.root.caption : ""
                        color: Theme.accentBright
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        font.letterSpacing: 0.6
                    }
                    Text {
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        objectName: "reminderTitle"
                        Layout.fillWidth: true
                        text: view.root ? view.root.title : ""
                        color: Theme.text
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: Theme.headingFontFamily
                        font.pixelSize: 20
                        font.weight: Font.Bold
                    }
                    Text {
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        objectName: "reminderText"
                        Layout.fillWidth: true
                        text: view.root ? view.root.text : ""
                        color: Theme.muted
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        lineHeight: 1.2
                    }
                    ColumnLayout {
                        objectName: "reminderTodo"
                        visible: view.root ? view.root.hasTodo : false
                        Layout.fillWidth: true
                        Layout.topMargin: 5
                        spacing: 3
                        Row {
                            spacing: 6
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 5
                                height: 5
                                radius: 2.5
                                color: Theme.mint
                            }
                            Text {
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                objectName: "reminderTodoLine"
                                text: view.root ? view.root.todoLine : ""
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                                font.weight: Font.DemiBold
                            }
                        }
                        Text {
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            objectName: "reminderTodoDescription"
                            visible: text !== ""
                            Layout.fillWidth: true
                            leftPadding: 11
                            text: view.root ? view.root.todoDescription : ""
                            color: Theme.faint
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                        }
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                implicitHeight: 66
                Rectangle {
                    width: parent.width
                    height: 1
                    color: Theme.line
                }
                TabularFigures {
                    objectName: "reminderTime"
                    anchors.left: parent.left
                    anchors.leftMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.root ? view.root.timeText : ""
                    color: Theme.faint
                    pixelSize: 13
                    weight: Font.DemiBold
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    DialogButton {
                        objectName: "reminderOpenMain"
                        text: "打开Lunobe"
                        kind: "secondary"
                        onClicked: view.root.openMain()
                    }
                    DialogButton {
                        objectName: "reminderAction"
                        text: view.root ? view.root.actionLabel : "知道了"
                        kind: "primary"
                        onClicked: view.root.act()
                    }
                }
            }
        }
    }
}
