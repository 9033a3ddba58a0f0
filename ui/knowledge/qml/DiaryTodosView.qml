import QtQuick
import QtQuick.Controls.Basic
import Lunobe.Core
import Lunobe.Knowledge

// The chosen day's to-dos: the summary with its progress, one card per
// to-do by time (ticked in place), or the way to the to-do page.
Column {
    id: todos
    required property DiaryPageModel page
    spacing: 12

    Rectangle {
        width: parent.width
        height: 64
        radius: Math.max(6, Theme.radius - 4)
        color: Theme.surfaceRaised
        border.width: 1
        border.color: Theme.line
        Column {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            KnowledgeText {
                text: "DAILY TASKS"
                color: Theme.faint
                font.family: Theme.fontFamily
                font.pixelSize: 9
                font.weight: Font.Bold
                font.letterSpacing: 1.8
            }
            KnowledgeText {
                objectName: "todoSummary"
                text: todos.page.todoSummary
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
        Rectangle {
            objectName: "todoProgress"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(180, parent.width * 0.35)
            height: 5
            radius: 3
            color: Theme.line
            Accessible.role: Accessible.ProgressBar
            Accessible.name: todos.page.todoPercent + "%"
            Rectangle {
                width: parent.width * todos.page.todoPercent / 100
                height: parent.height
                radius: 3
                visible: width > 0
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.accent }
                    GradientStop { position: 1; color: Theme.mint }
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "dayTodoList"
        width: parent.width
        // The list grows with the day up to about the window's height; a
        // busier day (years of to-dos put hundreds on one) scrolls in it, so
        // only the cards on screen are made. A hidden tab holds no rows.
        readonly property real room: Math.max(360, (todos.Window.height > 0 ? todos.Window.height : 760) - 300)
        height: Math.min(contentHeight, room)
        interactive: contentHeight > room
        clip: interactive
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: list.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
        readonly property FocusKeptInView focusKept: FocusKeptInView { view: list }
        currentIndex: -1  // no row kept made for a current one far off
        spacing: 8
        model: todos.visible ? todos.page.todos : null
        delegate: DiaryTodoCard {
            width: ListView.view.width
            onToggled: (id) => todos.page.toggleTodo(id)
        }
    }

    // No to-dos on this day.
    Column {
        objectName: "dayTodosEmpty"
        visible: list.count === 0
        width: parent.width
        topPadding: 24
        spacing: 10
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 52; height: 52; radius: 26
            color: Theme.accentSoft
            Icon {
                anchors.centerIn: parent
                name: "check"
                size: 22
                color: Theme.accentBright
            }
        }
        KnowledgeText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "把这一天留给真正重要的事"
            color: Theme.text
            font.family: Theme.headingFontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        KnowledgeText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "前往待办页面新建事项，并选择这个日期。"
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        KnowledgeButton {
            objectName: "goToTodos"
            anchors.horizontalCenter: parent.horizontalCenter
            kind: "primary"
            text: "前往新建待办"
            onClicked: todos.page.openTodos()
        }
    }
}
