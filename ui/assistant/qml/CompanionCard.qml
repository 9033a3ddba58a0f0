import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Assistant

// The companion's card: the header with the close button, the reply, today's
// first five to-dos, the chat row and the footer. It pops in when it opens.
Item {
    id: card
    required property CompanionRoot root

    implicitHeight: Math.max(374, column.implicitHeight + 11 + bottomBlock.implicitHeight + 28)
    height: implicitHeight

    Accessible.role: Accessible.Pane
    Accessible.name: root.cardName

    // Pops in over 0.24 s from 9 px lower and 97 % size.
    onVisibleChanged: if (visible) popIn.restart()
    ParallelAnimation {
        id: popIn
        OpacityAnimator { target: surface; from: 0; to: 1; duration: 240; easing.type: Easing.OutCubic }
        ScaleAnimator { target: surface; from: 0.97; to: 1; duration: 240; easing.type: Easing.OutCubic }
        NumberAnimation { target: lift; property: "y"; from: 9; to: 0; duration: 240; easing.type: Easing.OutCubic }
    }

    component CardButton: T.AbstractButton {
        id: button
        property string iconName
        property string tip
        property bool round: true
        implicitWidth: round ? 30 : label.implicitWidth + 24
        implicitHeight: 30
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: tip !== "" ? tip : text
        Accessible.onPressAction: if (enabled) clicked()
        background: Rectangle {
            radius: button.round ? width / 2 : 10
            color: button.hovered ? Theme.surfaceRaised : Theme.surface
            border.width: button.visualFocus ? 2 : 1
            border.color: button.visualFocus ? Theme.accentBright : Theme.line
        }
        contentItem: Item {
            Icon {
                visible: button.iconName !== ""
                anchors.centerIn: parent
                name: button.iconName
                size: 15
                color: button.hovered ? Theme.text : Theme.muted
            }
            Text {
                id: label
                visible: button.text !== ""
                anchors.centerIn: parent
                text: button.text
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }
        ShellToolTip {
            visible: button.hovered && button.tip !== ""
            text: button.tip
        }
    }

    Item {
        id: lift
        width: card.width
        height: card.height

        Item {
            id: surface
            anchors.fill: parent
            transformOrigin: Item.BottomLeft

            // The surface with the pointer towards the character. What lies
            // behind another program's window cannot be blurred, so the
            // surface is only just translucent: text behind would read through.
            CompanionFrame {
                x: -8
                width: parent.width + 8
                height: parent.height
                radius: 22
                lowerLeftRadius: 8
                pointerFromBottom: 54
                color: Qt.rgba(Theme.surfaceSolid.r, Theme.surfaceSolid.g, Theme.surfaceSolid.b, 0.985)
                borderColor: Theme.lineStrong
            }

            Column {
                id: column
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 11

                // Header.
                Item {
                    width: parent.width
                    height: 38
                    Column {
                        anchors.left: parent.left
                        anchors.right: closeButton.left
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            text: card.root.cardCaption
                            color: Theme.faint
                            font.family: Theme.fontFamily
                            font.pixelSize: 8
                            font.weight: Font.Bold
                            font.letterSpacing: 1.8
                        }
                        Text {
                            objectName: "companionName"
                            width: parent.width
                            elide: Text.ElideRight
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                            text: card.root.companionName
                            color: Theme.text
                            font.family: Theme.headingFontFamily
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                        }
                    }
                    CardButton {
                        id: closeButton
                        objectName: "companionClose"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        iconName: "close"
                        tip: card.root.closeToolTip
                        onClicked: card.root.closeWindow()
                    }
                }

                // The reply bubble.
                Rectangle {
                    width: parent.width
                    height: replyText.implicitHeight + 18
                    radius: 14
                    color: Theme.accentSoft
                    border.width: 1
                    border.color: Theme.line
                    Text {
                        id: replyText
                        objectName: "companionReply"
                        x: 12
                        y: 9
                        width: parent.width - 24
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: card.root.reply
                        color: Theme.text
                        lineHeight: 1.3
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }

                // Today's to-dos.
                Text {
                    objectName: "companionTodayCaption"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: card.root.todayCaption
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
                ListView {
                    id: todos
                    objectName: "companionTodos"
                    visible: !card.root.todayEmpty
                    width: parent.width
                    height: visible ? contentHeight : 0
                    interactive: false
                    spacing: 6
                    model: card.root.todayTodos
                    Accessible.role: Accessible.List
                    Accessible.name: card.root.todayCaption
                    delegate: Rectangle {
                        id: row
                        required property double todoId
                        required property string title
                        required property string timeText
                        required property bool done
                        width: ListView.view ? ListView.view.width : 0
                        height: 34
                        radius: 10
                        color: Theme.surface
                        border.width: 1
                        border.color: Theme.line
                        opacity: done ? 0.55 : 1
                        Accessible.role: Accessible.ListItem
                        Accessible.name: title

                        T.AbstractButton {
                            id: tick
                            objectName: "companionTodoTick"
                            x: 9
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18
                            focusPolicy: Qt.StrongFocus
                            Accessible.role: Accessible.CheckBox
                            Accessible.name: row.title
                            Accessible.checkable: true
                            Accessible.checked: row.done
                            Accessible.onPressAction: clicked()
                            // The model hands the tick to its root.
                            onClicked: row.ListView.view.model.toggle(row.todoId)
                            background: Rectangle {
                                radius: 5
                                color: row.done ? Theme.accent : "transparent"
                                border.width: tick.visualFocus ? 2 : 1.2
                                border.color: row.done ? Theme.accent : tick.visualFocus ? Theme.accentBright : Theme.lineStrong
                            }
                            contentItem: Item {
                                Text {
                                    anchors.centerIn: parent
                                    visible: row.done
                                    text: "✓"
                                    color: "#ffffff"
                                    font.pixelSize: 11
                                    font.weight: Font.Bold
                                }
                            }
                        }
                        Text {
                            anchors.left: tick.right
                            anchors.leftMargin: 8
                            anchors.right: timeLabel.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            elide: Text.ElideRight
                            text: row.title
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            font.strikeout: row.done
                        }
                        Text {
                            id: timeLabel
                            anchors.right: parent.right
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            text: row.timeText
                            color: Theme.muted
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            font.strikeout: row.done
                        }
                    }
                }
                CompanionFrame {
                    objectName: "companionEmptyDay"
                    visible: card.root.todayEmpty
                    width: parent.width
                    height: visible ? emptyText.implicitHeight + 26 : 0
                    radius: 12
                    dashed: true
                    color: "transparent"
                    borderColor: Theme.lineStrong
                    Text {
                        id: emptyText
                        x: 12
                        width: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: card.root.emptyText
                        color: Theme.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                    }
                }

            }

            // The chat row and the footer, at the bottom of the card.
            Column {
                id: bottomBlock
                x: 14
                width: parent.width - 28
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 14
                spacing: 11

                // The chat row.
                Item {
                    width: parent.width
                    height: 34
                    TextField {
                        id: chatField
                        objectName: "companionChat"
                        anchors.left: parent.left
                        anchors.right: sendButton.left
                        anchors.rightMargin: 7
                        height: parent.height
                        leftPadding: 11
                        rightPadding: 11
                        verticalAlignment: TextInput.AlignVCenter
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: Theme.text
                        selectionColor: Theme.accent
                        selectedTextColor: "#ffffff"
                        placeholderTextColor: Theme.faint
                        placeholderText: card.root.chatPlaceholder
                        Accessible.name: card.root.chatPlaceholder
                        onAccepted: text = card.root.chat(text)
                        background: Rectangle {
                            radius: 10
                            color: Theme.surface
                            border.width: chatField.activeFocus ? 1.5 : 1
                            border.color: chatField.activeFocus ? Theme.accent : Theme.line
                        }
                    }
                    T.AbstractButton {
                        id: sendButton
                        objectName: "companionSend"
                        anchors.right: parent.right
                        width: 34
                        height: 34
                        hoverEnabled: true
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: card.root.sendName
                        Accessible.onPressAction: clicked()
                        onClicked: chatField.text = card.root.chat(chatField.text)
                        background: Rectangle {
                            radius: 10
                            color: sendButton.hovered ? Theme.accentBright : Theme.accent
                            border.width: sendButton.visualFocus ? 2 : 0
                            border.color: Theme.text
                        }
                        contentItem: Item {
                            Icon {
                                anchors.centerIn: parent
                                name: "chevron"
                                size: 15
                                color: "#ffffff"
                            }
                        }
                    }
                }

                // Footer.
                Item {
                    width: parent.width
                    height: 30
                    CardButton {
                        id: openButton
                        objectName: "companionOpenMain"
                        round: false
                        text: card.root.footerButton
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        onClicked: card.root.openMain()
                    }
                    Text {
                        anchors.right: parent.right
                        anchors.left: openButton.right
                        anchors.leftMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignRight
                        elide: Text.ElideRight
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: card.root.footerNote
                        color: Theme.faint
                        font.family: Theme.fontFamily
                        font.pixelSize: 10
                    }
                }
            }
        }
    }
}
