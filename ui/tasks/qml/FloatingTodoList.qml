import QtQuick
import Lunobe.Core
import Lunobe.Tasks

// The floating card's to-do list: only the rows on screen are built. Its user
// gives the delegate (a FloatingTodoRow), which reads the widget from the list.
ListView {
    id: list
    required property FloatingWidget widget

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: widget.todos
    reuseItems: true
    readonly property FocusKeptInView focusKept: FocusKeptInView { view: list }
    currentIndex: -1  // no row kept made for a current one far off
}
