import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// One of the day's to-dos: its check box, title, description, the line of
// priority, time and note, and its state at the right; dimmed when done.
Rectangle {
    id: card
    required property var todoId
    required property string title
    required property string description
    required property bool completed
    required property string priority
    required property string priorityText
    required property string time
    required property string note
    required property string doneAt
    required property string status
    required property string checkLabel
    signal toggled(var id)

    implicitHeight: body.implicitHeight + 26
    radius: Math.max(6, Theme.radius - 4)
    color: Theme.surfaceRaised
    border.width: 1
    border.color: Theme.line
    opacity: completed ? 0.62 : 1

    T.CheckBox {
        id: check
        objectName: "dayTodoCheck"
        x: 14
        y: 14
        width: 22
        height: 22
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        // The model says whether it is done; a press asks it to toggle.
        checked: card.completed
        indicator: null
        Accessible.name: card.checkLabel
        Accessible.onPressAction: check.clicked()
        onClicked: card.toggled(card.todoId)
        background: Rectangle {
            radius: 7
            color: card.completed ? Theme.accent : "transparent"
            border.width: 1.5
            border.color: card.completed ? Theme.accent : check.hovered ? Theme.accentBright : Theme.lineStrong
        }
        contentItem: Item {
            Icon {
                anchors.centerIn: parent
                visible: card.completed
                name: "check"
                size: 14
                color: "#ffffff"
            }
        }
    }

    Column {
        id: body
        x: 48
        y: 13
        width: parent.width - x - statusText.width - 28
        spacing: 5
        KnowledgeText {
            width: parent.width
            text: card.title
            elide: Text.ElideRight
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            font.strikeout: card.completed
        }
        KnowledgeText {
            width: parent.width
            text: card.description
            elide: Text.ElideRight
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
        Row {
            spacing: 8
            Rectangle {
                visible: card.priorityText !== ""
                height: 18
                width: tag.implicitWidth + 12
                radius: 9
                color: card.priority === "high" ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.18)
                       : card.priority === "medium" ? Theme.accentSoft
                       : Qt.rgba(Theme.mint.r, Theme.mint.g, Theme.mint.b, 0.16)
                KnowledgeText {
                    id: tag
                    anchors.centerIn: parent
                    text: card.priorityText
                    color: card.priority === "high" ? Theme.danger
                           : card.priority === "medium" ? Theme.accentBright : Theme.mint
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                }
            }
            component Meta: KnowledgeText {
                anchors.verticalCenter: parent.verticalCenter
                visible: text !== ""
                color: Theme.faint
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }
            Meta { text: card.time }
            Meta { text: card.note }
            Meta { text: card.doneAt }
        }
    }

    KnowledgeText {
        id: statusText
        objectName: "dayTodoStatus"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: card.status
        color: card.completed ? Theme.mint : Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.DemiBold
    }
}
