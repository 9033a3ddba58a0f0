import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Lunobe.Core

// One to-do of the list layout: completion box, title, description, the row
// of facts, and the edit and delete buttons. Faded when completed. Its
// properties are the roles of a card row of the page model.
Rectangle {
    id: card
    required property double todoId
    required property string title
    required property string description
    required property bool completed
    required property var chips  // [TodoChip {text, tone}]
    property bool touch: false
    signal toggled()
    signal editRequested()
    signal removeRequested()

    readonly property real pad: touch ? 18 : 16

    implicitHeight: body.implicitHeight + 2 * pad
    radius: Theme.radius
    color: hover.hovered ? Qt.tint(Theme.surface, Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.025)) : Theme.surface
    border.width: 1
    border.color: hover.hovered ? Theme.lineStrong : Theme.line
    opacity: completed ? 0.55 : 1

    HoverHandler { id: hover }

    RowLayout {
        id: body
        x: card.pad
        y: card.pad
        width: card.width - 2 * card.pad
        spacing: card.touch ? 14 : 13

        // The completion box; it takes presses a little beyond its 21 px square.
        T.AbstractButton {
            id: box
            objectName: "todoCompleteBox"
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 1
            implicitWidth: 21
            implicitHeight: 21
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            // A check box to assistive technology, checked when the to-do is done.
            checkable: true
            checked: card.completed
            containmentMask: Item {
                readonly property real grow: card.touch ? 10 : 5
                x: -grow
                y: -grow
                width: box.width + 2 * grow
                height: box.height + 2 * grow
            }
            Accessible.role: Accessible.CheckBox
            Accessible.name: "切换完成状态"
            Accessible.checked: card.completed
            Accessible.onPressAction: card.toggled()
            Accessible.onToggleAction: card.toggled()
            onClicked: card.toggled()
            background: Rectangle {
                radius: 7
                color: card.completed ? Theme.accent : box.hovered ? Theme.accentSoft : "transparent"
                border.width: card.completed ? 0 : 1.5
                border.color: box.hovered || box.visualFocus ? Theme.accentBright : Theme.lineStrong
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

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4
            Text {
                objectName: "todoTitle"
                Layout.fillWidth: true
                text: card.title
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                color: Theme.text
                elide: Text.ElideRight
                font.family: Theme.headingFontFamily
                font.pixelSize: card.touch ? 16 : 15
                font.weight: Font.DemiBold
            }
            Text {
                Layout.fillWidth: true
                text: TextWrap.keepEnd(card.description)
                Accessible.role: Accessible.StaticText
                Accessible.name: card.description
                color: Theme.muted
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: card.touch ? 13 : 12
                lineHeight: 1.15
            }
            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 6
                spacing: 6
                Repeater {
                    model: card.chips
                    delegate: TaskChip {
                        required property var modelData
                        text: modelData.text
                        tone: modelData.tone
                        touch: card.touch
                    }
                }
            }
        }

        Row {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: card.touch ? -8 : -5
            Layout.rightMargin: card.touch ? -8 : -6
            spacing: 2
            TodoIconButton {
                objectName: "todoEdit"
                iconName: "edit"
                tip: "修改"
                touch: card.touch
                onClicked: card.editRequested()
            }
            TodoIconButton {
                objectName: "todoRemove"
                iconName: "trash"
                tip: "删除"
                danger: true
                touch: card.touch
                onClicked: card.removeRequested()
            }
        }
    }
}
