import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Tasks

// The to-do page: the list or the timeline beside the focus card. All texts,
// filters and rows come from the page model.
//
// The page scrolls itself, so only the rows on screen are built: one list
// view whose header holds the heading, the view row and the filters (or the
// timeline's counters), whose rows are the cards (or the timeline's entries),
// and whose content carries the right-hand column beside the header (below
// the rows in the narrow layout).
Item {
    id: page
    required property TodoPageModel model
    required property FocusTimer timer

    // The window's width decides the narrow layout, not the page's own.
    readonly property real windowWidth: Window.width > 0 ? Window.width : width + 52
    readonly property bool narrow: windowWidth <= WindowLayout.narrowWidth
    readonly property bool touch: narrow
    readonly property real gap: 20
    readonly property real rightWidth: narrow ? width : Math.max(290, Math.round((width - gap) * 0.66 / 2.16))
    readonly property real listWidth: narrow ? width : Math.max(0, width - gap - rightWidth)
    readonly property bool timelineShown: model.layout === "timeline"
    readonly property Item rowsView: rows

    Component.onCompleted: {
        model.open()
        rows.show()
    }
    Component.onDestruction: model.close()
    onTimelineShownChanged: rows.show()

    component Caption: Text {
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        color: Theme.faint
        font.family: Theme.fontFamily
        font.pixelSize: 9
        font.weight: Font.Bold
        font.letterSpacing: 1.8
    }

    ListView {
        id: rows
        objectName: "todoRows"
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        // The rows pass under the content area's margins (and the narrow
        // layout's bottom bar) as they scroll; the content area clips them.
        displayMarginBeginning: 22
        displayMarginEnd: 24 + 70
        // The first frame makes only the rows it shows; the rows beyond the
        // view, made ahead for scrolling, follow once the page is up.
        cacheBuffer: 0
        Connections {
            target: rows.Window.window
            enabled: rows.cacheBuffer === 0
            function onFrameSwapped() { Qt.callLater(() => rows.cacheBuffer = 320) }
        }
        // A taller header grows upwards; a page shown from its top stays there.
        property bool stickToTop: true
        onContentYChanged: stickToTop = contentY <= originY + 0.5
        onOriginYChanged: if (stickToTop) contentY = originY
        spacing: page.timelineShown ? 0 : 10
        header: headerComponent
        footer: footerComponent
        // Beside short lists the right-hand column is the longer one.
        bottomMargin: page.narrow ? 0 : Math.max(0, rightColumn.implicitHeight - contentHeight)

        // The model and its delegate change together, never one without the other.
        function show() {
            model = null
            delegate = page.timelineShown ? entryComponent : cardComponent
            model = page.timelineShown ? page.model.timeline : page.model.cards
        }

        readonly property FocusKeptInView focusKept: FocusKeptInView { view: rows }
        // No row is kept made for a current one far off (the focus would come back to it).
        currentIndex: -1

        T.ScrollBar.vertical: T.ScrollBar {
            id: bar
            parent: page
            x: page.width + 17
            y: 0
            height: page.height
            policy: rows.contentHeight > rows.height ? T.ScrollBar.AsNeeded : T.ScrollBar.AlwaysOff
            visible: policy !== T.ScrollBar.AlwaysOff
            padding: 2
            minimumSize: width / Math.max(height, 1)
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            contentItem: Rectangle {
                implicitWidth: 5
                implicitHeight: 5
                radius: 3
                color: Theme.lineStrong
                opacity: 0
                states: State {
                    name: "active"
                    when: bar.active && bar.size < 1.0
                    PropertyChanges { bar.contentItem.opacity: 0.75 }
                }
                transitions: Transition {
                    from: "active"
                    SequentialAnimation {
                        PauseAnimation { duration: 450 }
                        NumberAnimation { target: bar.contentItem; property: "opacity"; to: 0; duration: 200 }
                    }
                }
            }
        }
    }

    Component {
        id: headerComponent
        Item {
            width: rows.width
            // The gap before the first row (or the empty note).
            height: listColumn.implicitHeight + (page.timelineShown ? 18 : 16)

            ColumnLayout {
                id: listColumn
                objectName: "todoListColumn"
                width: page.listWidth
                spacing: 18

                // Heading: caption and the line of this showing; the two actions.
                GridLayout {
                    Layout.fillWidth: true
                    columns: page.listWidth < 520 ? 1 : 2
                    columnSpacing: 16
                    rowSpacing: 14

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        Caption { text: "FOCUS LIST" }
                        Text {
                            objectName: "todoHeadingLine"
                            Layout.fillWidth: true
                            // The last two characters wrap together: no "事。" alone.
                            text: TextWrap.keepEnd(page.model.headingLine)
                            Accessible.role: Accessible.Heading
                            Accessible.name: page.model.headingLine
                            color: Theme.text
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.family: Theme.headingFontFamily
                            font.pixelSize: page.narrow ? 22 : 26
                            font.weight: Font.Bold
                            font.letterSpacing: 0.4
                            lineHeight: 1.08
                        }
                    }
                    Row {
                        Layout.alignment: Qt.AlignVCenter | (page.listWidth < 520 ? Qt.AlignLeft : Qt.AlignRight)
                        spacing: 8
                        TodoButton {
                            objectName: "openFloatingButton"
                            visible: !page.narrow
                            text: "打开悬浮窗"
                            iconName: "expand"
                            kind: "secondary"
                            onClicked: page.model.openFloating()
                        }
                        TodoButton {
                            objectName: "newTodoButton"
                            text: "新建待办"
                            iconName: "plus"
                            kind: "primary"
                            touch: page.touch
                            onClicked: page.model.openNew()
                        }
                    }
                }

                // View row: the layout switch and its caption.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 14
                    TodoSegments {
                        objectName: "layoutSwitch"
                        options: [{ value: "list", label: "清单" }, { value: "timeline", label: "时间轴" }]
                        current: page.model.layout
                        touch: page.touch
                        onPicked: (value) => page.model.layout = value
                    }
                    Text {
                        objectName: "viewCaption"
                        Layout.fillWidth: true
                        visible: !page.narrow
                        text: page.model.viewCaption
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        color: Theme.muted
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }

                // The filters and progress, or the counters: only the shown one is built.
                Loader {
                    Layout.fillWidth: true
                    sourceComponent: page.timelineShown ? countersComponent : filtersComponent
                }
            }
        }
    }

    // Filters and the overall progress.
    Component {
        id: filtersComponent
        GridLayout {
            columns: page.narrow ? 1 : 2
            columnSpacing: 18
            rowSpacing: 14

            Flickable {
                id: filterScroll
                objectName: "filterScroll"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                Layout.preferredWidth: filterRow.implicitWidth
                Layout.alignment: Qt.AlignVCenter
                implicitHeight: filterRow.implicitHeight
                contentWidth: filterRow.implicitWidth
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentWidth > width
                clip: interactive
                Row {
                    id: filterRow
                    spacing: 6
                    Repeater {
                        model: page.model.filters
                        delegate: TodoFilterButton {
                            required property string filterId
                            required property string label
                            required active
                            text: label
                            touch: page.touch
                            onClicked: page.model.filter = filterId
                        }
                    }
                }
            }

            ColumnLayout {
                objectName: "progressBlock"
                Layout.fillWidth: page.narrow
                Layout.preferredWidth: page.narrow ? -1 : 176
                Layout.minimumWidth: page.narrow ? 0 : 150
                Layout.alignment: Qt.AlignVCenter
                spacing: 6
                Row {
                    Layout.alignment: page.narrow ? Qt.AlignLeft : Qt.AlignRight
                    spacing: 8
                    TabularFigures {
                        id: progressFigure
                        objectName: "progressText"
                        text: page.model.progressText
                        color: Theme.text
                        pixelSize: 28
                        weight: Font.Bold
                        family: Theme.headingFontFamily
                    }
                    Text {
                        anchors.bottom: progressFigure.bottom
                        anchors.bottomMargin: 5
                        text: "总体进度"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        color: Theme.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                    }
                }
                Rectangle {
                    objectName: "progressBar"
                    Layout.fillWidth: true
                    implicitHeight: 4
                    radius: 2
                    color: Theme.line
                    Rectangle {
                        width: parent.width * Math.min(100, Math.max(0, page.model.progress)) / 100
                        height: parent.height
                        radius: 2
                        visible: width > 0
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: Theme.accent }
                            GradientStop { position: 1; color: Theme.accentBright }
                        }
                    }
                }
            }
        }
    }

    // The timeline's three counter tiles.
    Component {
        id: countersComponent
        RowLayout {
            spacing: page.narrow ? 8 : 12
            Repeater {
                model: page.model.counters
                delegate: Rectangle {
                    id: counter
                    required property string caption
                    required property int value
                    required property string note
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.fillHeight: true
                    implicitHeight: tile.implicitHeight + 32
                    radius: Theme.radius
                    color: Theme.surface
                    border.width: 1
                    border.color: Theme.line
                    ColumnLayout {
                        id: tile
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 3
                        Text {
                            Layout.fillWidth: true
                            text: counter.caption
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            color: Theme.muted
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                        TabularFigures {
                            text: String(counter.value)
                            color: Theme.text
                            pixelSize: 30
                            weight: Font.Bold
                            family: Theme.headingFontFamily
                        }
                        Text {
                            Layout.fillWidth: true
                            objectName: "counterNote"
                            text: TextWrap.keepEnd(counter.note)
                            Accessible.role: Accessible.StaticText
                            Accessible.name: counter.note
                            color: Theme.faint
                            wrapMode: Text.Wrap
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                        }
                    }
                }
            }
        }
    }

    Component {
        id: cardComponent
        TodoCard {
            width: page.listWidth
            touch: page.touch
            onToggled: page.model.toggleCompleted(todoId)
            onEditRequested: page.model.openEdit(todoId)
            onRemoveRequested: page.model.remove(todoId)
        }
    }

    Component {
        id: entryComponent
        TodoTimelineEntry {
            width: page.listWidth
            touch: page.touch
            timeColumn: page.narrow ? 37 : 48
            onAction: (name) => page.model.entryAction(todoId, name)
        }
    }

    // After the rows: the empty note when there are none, and in the narrow
    // layout the right-hand column.
    Component {
        id: footerComponent
        Item {
            id: footer
            readonly property real listBottom: empty.visible ? empty.y + empty.height : 0
            width: rows.width
            height: page.narrow ? listBottom + page.gap + rightColumn.implicitHeight : listBottom
            TodoEmptyState {
                id: empty
                objectName: page.timelineShown ? "timelineEmpty" : "listEmpty"
                y: page.timelineShown ? 18 : 0
                width: page.listWidth
                visible: rows.count === 0
                heading: page.timelineShown ? "时间轴已经清空" : "这里暂时是空的"
                note: page.timelineShown ? "接下来的事都已安排妥当。" : "给今天留一点呼吸的空间。"
            }
        }
    }

    // The right column: focus card, focus figures, floating-window card. It
    // rides in the list's content, so it scrolls with the page.
    ColumnLayout {
        id: rightColumn
        objectName: "todoRightColumn"
        parent: page.narrow ? rows.footerItem : rows.contentItem
        x: page.narrow ? 0 : page.listWidth + page.gap
        y: page.narrow ? (rows.footerItem ? rows.footerItem.listBottom + page.gap : 0)
                       : (rows.headerItem ? rows.headerItem.y : 0)
        width: page.rightWidth
        spacing: 14

        FocusCard {
            Layout.fillWidth: true
            timer: page.timer
            touch: page.touch
        }

        Rectangle {
            objectName: "floatingCard"
            visible: !page.narrow
            Layout.fillWidth: true
            implicitHeight: floatRow.implicitHeight + 36
            radius: Theme.radius
            color: Theme.surface
            border.width: 1
            border.color: Theme.line
            RowLayout {
                id: floatRow
                x: 18
                y: 18
                width: parent.width - 36
                spacing: 13
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 38
                    implicitHeight: 38
                    radius: 11
                    color: Theme.accentSoft
                    Icon {
                        anchors.centerIn: parent
                        name: "expand"
                        size: 20
                        color: Theme.accentBright
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        Layout.fillWidth: true
                        text: "透明悬浮待办"
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        color: Theme.text
                        elide: Text.ElideRight
                        font.family: Theme.headingFontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                    Text {
                        Layout.fillWidth: true
                        text: TextWrap.keepEnd(Accessible.name)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: "打开其他软件时也能控制计时与完成待办。"
                        color: Theme.muted
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
                TodoButton {
                    objectName: "floatingCardOpen"
                    Layout.alignment: Qt.AlignVCenter
                    kind: "text"
                    text: "打开"
                    onClicked: page.model.openFloating()
                }
            }
        }
    }

    FormDialog {
        id: dialog
        objectName: "todoDialog"
        visible: page.model.dialogOpen
        title: page.model.dialogTitle
        description: page.model.dialogDescription
        form: page.model.form
        confirmLabel: page.model.dialogSubmitLabel
        onSubmitted: (values) => page.model.submit(values)
        onClosed: page.model.cancelDialog()
    }
}
