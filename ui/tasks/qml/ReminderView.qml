import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Lunobe.Core

// The reminder window: one card with what is due and the fitting action.
// Texts and actions come from the ReminderRoot.
Item {
    id: view
    property var root
    property var bridge
    property string windowLabel

    readonly property string themeMode: root ? root.themeMode : ""
    readonly property string themeStyle: root ? root.themeStyle : ""
    function applyTheme() {
        if (root)
            Theme.apply(themeMode, themeStyle)
    }
    onThemeModeChanged: applyTheme()
    onThemeStyleChanged: applyTheme()
    Component.onCompleted: applyTheme()

    readonly property real margin: width <= 760 ? 5 : 9

    Rectangle {
        id: glow
        anchors.fill: card
        radius: 24
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
    }
    RectangularGlow {
        anchors.fill: card
        glowRadius: 8
        spread: 0.1
        cornerRadius: 24 + glowRadius
        color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.18)
    }

    Rectangle {
        id: card
        objectName: "reminderCard"
        anchors.fill: parent
        anchors.margins: view.margin
        radius: 24
        color: Qt.rgba(Theme.surfaceSolid.r, Theme.surfaceSolid.g, Theme.surfaceSolid.b, 0.94)
        border.width: 1
        border.color: Theme.lineStrong
        clip: true

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // Header: drags the window, except on the close button.
            Item {
                Layout.fillWidth: true
                implicitHeight: 42
                DragHandler {
                    target: null
                    onActiveChanged: if (active && view.root) view.root.startDrag()
                }
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Rectangle {
                        width: 7; height: 7; radius: 4
                        color: Theme.accentBright
                        anchors.verticalCenter: parent.verticalCenter
                        layer.enabled: true
                        layer.effect: Glow { radius: 6; color: Theme.accentBright }
                    }
                    Text { text: "LUNOBE REMINDER"; color: Theme.muted; font.family: Theme.fontFamily; font.pixelSize: 10; font.letterSpacing: 2.5 }
                }
                Button {
                    objectName: "reminderClose"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28; height: 28
                    Accessible.name: "关闭提醒"
                    ToolTip.visible: hovered
                    ToolTip.text: "关闭提醒"
                    onClicked: view.root.dismiss()
                    contentItem: Item { Icon { anchors.centerIn: parent; name: "close"; size: 16; color: Theme.muted } }
                    background: Rectangle { radius: 14; color: parent.hovered ? Theme.surfaceRaised : "transparent" }
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.line }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: 16
                spacing: 16

                Item {
                    implicitWidth: 138
                    implicitHeight: 138
                    Layout.alignment: Qt.AlignVCenter
                    Rectangle {
                        id: disc
                        anchors.centerIn: parent
                        width: 110; height: 110; radius: 55
                        color: Theme.accent
                        opacity: 0.35
                        layer.enabled: true
                        layer.effect: FastBlur { radius: 32 }
                        SequentialAnimation on scale {
                            loops: Animation.Infinite
                            NumberAnimation { from: 0.9; to: 1.08; duration: 1600; easing.type: Easing.InOutSine }
                            NumberAnimation { from: 1.08; to: 0.9; duration: 1600; easing.type: Easing.InOutSine }
                        }
                    }
                    Image {
                        id: companion
                        width: 138; height: 138
                        source: "qrc:/companions/vonta-chibi-human-v1.png"
                        fillMode: Image.PreserveAspectFit
                        Accessible.role: Accessible.Graphic
                        Accessible.name: "Lunobe桌面伙伴"
                        SequentialAnimation on y {
                            loops: Animation.Infinite
                            NumberAnimation { from: 0; to: -6; duration: 1800; easing.type: Easing.InOutSine }
                            NumberAnimation { from: -6; to: 0; duration: 1800; easing.type: Easing.InOutSine }
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 6
                    Text {
                        text: view.root ? view.root.caption : ""
                        color: Theme.accentBright
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "reminderTitle"
                        Layout.fillWidth: true
                        text: view.root ? view.root.title : ""
                        color: Theme.text
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: Theme.headingFontFamily
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                    }
                    Text {
                        Layout.fillWidth: true
                        text: view.root ? view.root.text : ""
                        color: Theme.muted
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                    Text {
                        visible: view.root && view.root.hasTodo
                        Layout.fillWidth: true
                        text: view.root ? view.root.todoLine : ""
                        color: Theme.faint
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                    }
                    Text {
                        visible: view.root && view.root.hasTodo && view.root.todoDescription !== ""
                        Layout.fillWidth: true
                        text: view.root ? view.root.todoDescription : ""
                        color: Theme.faint
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                implicitHeight: 66
                Rectangle { width: parent.width; height: 1; color: Theme.line }
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.root ? view.root.timeText : ""
                    color: Theme.faint
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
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
