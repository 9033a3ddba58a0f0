import QtQuick
import QtQuick.Controls.Basic
import Lunobe.Core
import Lunobe.Knowledge

// The diary page: the month calendar beside the chosen day (stacked in the
// narrow layout). Every text, cell and list comes from the page model.
Item {
    id: view
    required property DiaryPageModel page

    readonly property real windowWidth: Window.width > 0 ? Window.width : width + 52
    readonly property bool narrow: windowWidth <= WindowLayout.narrowWidth
    readonly property real gap: 18
    readonly property real calendarWidth: narrow ? width : 300
    readonly property real dayWidth: narrow ? width : Math.max(0, width - calendarWidth - gap)

    implicitHeight: narrow ? calendar.height + gap + day.implicitHeight
                           : Math.max(610, calendar.height, day.implicitHeight)

    Component.onCompleted: page.open()

    component Panel: Rectangle {
        radius: Theme.radius
        color: Theme.surface
        border.width: 1
        border.color: Theme.line
    }
    component Caption: KnowledgeText {
        color: Theme.faint
        font.family: Theme.fontFamily
        font.pixelSize: 9
        font.weight: Font.Bold
        font.letterSpacing: 1.8
    }

    // ------------------------------------------------------------ calendar
    Panel {
        id: calendar
        objectName: "diaryCalendar"
        width: view.calendarWidth
        height: calendarColumn.implicitHeight + 36

        Column {
            id: calendarColumn
            x: 18
            y: 18
            width: parent.width - 36
            spacing: 12

            Item {
                width: parent.width
                height: 34
                KnowledgeButton {
                    objectName: "previousMonth"
                    anchors.left: parent.left
                    iconName: "back"
                    tip: "上个月"
                    onClicked: view.page.previousMonth()
                }
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    KnowledgeText {
                        objectName: "monthYear"
                        text: view.page.monthYear
                        color: Theme.text
                        font.family: Theme.headingFontFamily
                        font.pixelSize: 16
                        font.weight: Font.Bold
                    }
                    KnowledgeText {
                        objectName: "monthName"
                        text: view.page.monthName
                        color: Theme.text
                        font.family: Theme.headingFontFamily
                        font.pixelSize: 16
                        font.weight: Font.Bold
                    }
                }
                KnowledgeButton {
                    objectName: "nextMonth"
                    anchors.right: parent.right
                    iconName: "chevron"
                    tip: "下个月"
                    onClicked: view.page.nextMonth()
                }
            }

            Row {
                id: heads
                width: parent.width
                component Head: KnowledgeText {
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.faint
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                }
                Head { width: heads.width / 7; text: view.page.weekdayHeads[0] }
                Head { width: heads.width / 7; text: view.page.weekdayHeads[1] }
                Head { width: heads.width / 7; text: view.page.weekdayHeads[2] }
                Head { width: heads.width / 7; text: view.page.weekdayHeads[3] }
                Head { width: heads.width / 7; text: view.page.weekdayHeads[4] }
                Head { width: heads.width / 7; text: view.page.weekdayHeads[5] }
                Head { width: heads.width / 7; text: view.page.weekdayHeads[6] }
            }

            GridView {
                id: grid
                objectName: "diaryGrid"
                width: parent.width
                height: Math.ceil(count / 7) * cellHeight
                cellWidth: width / 7
                cellHeight: cellWidth
                interactive: false
                model: view.page.cells
                delegate: DiaryDayCell {
                    width: (GridView.view as GridView).cellWidth
                    height: (GridView.view as GridView).cellHeight
                    onPicked: (key) => view.page.chooseDay(key)
                }
            }

            Row {
                spacing: 12
                component LegendDot: Row {
                    property color dot
                    property string label
                    spacing: 5
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6; height: 6; radius: 3
                        color: parent.dot
                    }
                    KnowledgeText {
                        text: parent.label
                        color: Theme.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 10
                    }
                }
                LegendDot { dot: Theme.mint; label: "有日记" }
                LegendDot { dot: Theme.accentBright; label: "有待办" }
                LegendDot { dot: "#65d6a1"; label: "全部完成" }
            }
            Row {
                width: parent.width
                spacing: 6
                Icon {
                    name: "spark"
                    size: 13
                    color: Theme.accentBright
                }
                KnowledgeText {
                    width: parent.width - 20
                    text: "点开一天，在日记和待办之间自由查看。"
                    wrapMode: Text.Wrap
                    color: Theme.faint
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                }
            }
        }
    }

    // ------------------------------------------------------------ the day
    Panel {
        id: day
        objectName: "diaryDay"
        x: view.narrow ? 0 : view.calendarWidth + view.gap
        y: view.narrow ? calendar.height + view.gap : 0
        width: view.dayWidth
        implicitHeight: dayColumn.implicitHeight + 40
        height: view.narrow ? implicitHeight : Math.max(implicitHeight, view.height)

        Column {
            id: dayColumn
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 16

            // Heading, tabs and badge.
            Flow {
                width: parent.width
                spacing: 12
                Column {
                    spacing: 4
                    Caption { text: "DAILY OVERVIEW" }
                    KnowledgeText {
                        objectName: "dayHeading"
                        text: view.page.dayHeading
                        color: Theme.text
                        font.family: Theme.headingFontFamily
                        font.pixelSize: 22
                        font.weight: Font.Bold
                    }
                }
                Row {
                    spacing: 6
                    KnowledgeButton {
                        objectName: "diaryTab"
                        kind: "tool"
                        minHeight: 34
                        iconName: "note"
                        text: "当天日记"
                        highlighted: view.page.tab === "diary"
                        focusPolicy: Qt.StrongFocus
                        onClicked: view.page.tab = "diary"
                    }
                    KnowledgeButton {
                        objectName: "todosTab"
                        kind: "tool"
                        minHeight: 34
                        iconName: "check"
                        text: "当天待办 " + view.page.todoCount
                        highlighted: view.page.tab === "todos"
                        focusPolicy: Qt.StrongFocus
                        onClicked: view.page.tab = "todos"
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        height: 24
                        width: badgeText.implicitWidth + 18
                        radius: 12
                        color: Theme.accentSoft
                        KnowledgeText {
                            id: badgeText
                            objectName: "dayBadge"
                            anchors.centerIn: parent
                            text: view.page.badge
                            color: Theme.accentBright
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }

            DiaryEntryView {
                width: parent.width
                visible: view.page.tab === "diary"
                page: view.page
                narrow: view.narrow
            }
            DiaryTodosView {
                width: parent.width
                visible: view.page.tab === "todos"
                page: view.page
            }
        }
    }
}
