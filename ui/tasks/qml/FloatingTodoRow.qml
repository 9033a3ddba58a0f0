import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Tasks

// One to-do of the floating card's list: the completion box and the title
// button with its short time; completed rows are drawn faint.
Item {
    id: row
    readonly property FloatingWidget widget: (ListView.view as FloatingTodoList).widget
    required property int index
    required property double todoId
    required property string title
    required property string timeText
    required property bool completed
    required property string checkName

    function tint(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }

    width: ListView.view ? ListView.view.width : 0
    height: widget ? widget.rowHeight : 40
    opacity: completed ? 0.48 : 1

    T.CheckBox {
        id: check
        Accessible.onPressAction: check.clicked()
        Accessible.onToggleAction: check.clicked()
        objectName: "floatingCheck"
        anchors.left: parent.left
        anchors.leftMargin: 2
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 18
        implicitHeight: 18
        checked: row.completed
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.CheckBox
        Accessible.name: row.checkName
        Accessible.checkable: true
        Accessible.checked: row.completed
        onClicked: row.widget.toggleCompleted(row.todoId)
        indicator: null
        background: Rectangle {
            radius: 6
            color: row.completed ? Theme.floatAccent : "transparent"
            border.width: 1.4
            border.color: row.completed ? Theme.floatAccent
                                        : row.tint(Theme.floatText, check.hovered ? 0.7 : 0.38)
        }
        contentItem: Item {
            IconPainter {
                visible: row.completed
                anchors.centerIn: parent
                name: "check"
                width: 11
                height: 11
                color: Theme.floatControlText
            }
        }
    }

    T.AbstractButton {
        id: open
        Accessible.onPressAction: open.clicked()
        objectName: "floatingTodoTitle"
        anchors.left: check.right
        anchors.leftMargin: 9
        anchors.right: parent.right
        height: parent.height - 4
        anchors.verticalCenter: parent.verticalCenter
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.Button
        Accessible.name: row.title
        Accessible.description: row.timeText
        onClicked: row.widget.openDetail(row.todoId)
        background: Rectangle {
            radius: 9
            color: open.hovered || open.visualFocus ? row.tint(Theme.floatText, 0.07) : "transparent"
        }
        contentItem: Column {
            leftPadding: 6
            rightPadding: 6
            spacing: 2
            Text {
                width: open.width - 12
                text: row.title
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.floatText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.floatingTask
                font.weight: Font.Medium
            }
            Text {
                width: open.width - 12
                text: row.timeText
                elide: Text.ElideRight
                color: row.tint(Theme.floatText, 0.5)
                font.family: Theme.fontFamily
                font.pixelSize: Theme.floatingMeta
            }
        }
    }
}
