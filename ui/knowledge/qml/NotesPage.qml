import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Knowledge

// The notes page: the tree beside the editor (stacked in the narrow layout),
// the dialogs, and the relation graph over it. Every text, list and rule
// comes from the page model; this file only lays them out.
Item {
    id: view
    required property NotesPageModel page

    readonly property NotesPageModel notes: page
    readonly property real windowWidth: Window.width > 0 ? Window.width : width + 52
    readonly property bool narrow: windowWidth <= WindowLayout.narrowWidth
    readonly property real gap: 14
    readonly property real treeWidth: narrow ? width : 250
    readonly property real editorWidth: narrow ? width : Math.max(0, width - treeWidth - gap)

    implicitHeight: narrow ? 245 + gap + 760 : 620

    Component.onCompleted: notes.open()
    Component.onDestruction: notes.close()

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

    // ------------------------------------------------------------ tree
    Panel {
        id: treePanel
        objectName: "notesTree"
        x: 0
        y: 0
        width: view.treeWidth
        height: view.narrow ? 245 : view.height

        Row {
            id: treeHead
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 6
            Rectangle {
                width: parent.width - 2 * (32 + parent.spacing)
                height: 32
                radius: 9
                color: Theme.surfaceRaised
                border.width: 1
                border.color: search.activeFocus ? Theme.accent : Theme.line
                Icon {
                    x: 9
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 14
                    color: Theme.faint
                }
                TextField {
                    id: search
                    objectName: "notesSearch"
                    x: 28
                    width: parent.width - 32
                    height: parent.height
                    background: null
                    padding: 0
                    verticalAlignment: TextInput.AlignVCenter
                    placeholderText: "搜索笔记"
                    placeholderTextColor: Theme.faint
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    text: view.notes.searchText
                    onTextEdited: view.notes.searchText = text
                    Accessible.name: "搜索笔记"
                }
            }
            KnowledgeButton {
                objectName: "newFolderButton"
                iconName: "folder"
                tip: "新建文件夹"
                onClicked: view.notes.openNewFolder()
            }
            KnowledgeButton {
                objectName: "newNoteButton"
                iconName: "plus"
                tip: "新建笔记"
                onClicked: view.notes.createNote()
            }
        }

        ListView {
            id: treeList
            objectName: "notesTreeList"
            readonly property FocusKeptInView focusKept: FocusKeptInView { view: treeList }
            currentIndex: -1  // no row kept made for a current one far off
            anchors.top: treeHead.bottom
            anchors.topMargin: 10
            anchors.bottom: graphButton.top
            anchors.bottomMargin: 8
            x: 8
            width: parent.width - 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: view.notes.tree
            reuseItems: true
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: NotesTreeRow {
                width: ListView.view.width
                onSelected: (row) => view.notes.selectRow(row)
                onToggled: (folder) => view.notes.toggleFolder(folder)
                onRenameRequested: (folder) => view.notes.openRenameFolder(folder)
                onRemoveRequested: (folder) => view.notes.openRemoveFolder(folder)
            }
        }

        KnowledgeButton {
            id: graphButton
            objectName: "openGraphButton"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            x: 10
            width: parent.width - 20
            kind: "soft"
            leftAligned: true
            text: "打开关系图"
            iconName: "graph"
            Accessible.name: "打开关系图 · " + view.notes.graphButtonCount
            onClicked: view.notes.openGraph()
            KnowledgeText {
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: view.notes.graphButtonCount
                color: Theme.muted
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }
        }
    }

    // ------------------------------------------------------------ editor
    Panel {
        id: editorPanel
        objectName: "notesEditor"
        x: view.narrow ? 0 : view.treeWidth + view.gap
        y: view.narrow ? treePanel.height + view.gap : 0
        width: view.editorWidth
        height: view.narrow ? Math.max(760, view.height - y) : view.height
        visible: view.notes.hasNote

        NotesEditor {
            anchors.fill: parent
            anchors.margins: 18
            notes: view.notes
            narrow: view.narrow
        }
    }

    // Empty state: no notes at all.
    Panel {
        objectName: "notesEmpty"
        x: editorPanel.x
        y: editorPanel.y
        width: editorPanel.width
        height: Math.min(editorPanel.height, 360)
        visible: !view.notes.hasNote
        Column {
            anchors.centerIn: parent
            spacing: 14
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "note"
                size: 34
                color: Theme.accentBright
            }
            KnowledgeText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "还没有笔记"
                color: Theme.text
                font.family: Theme.headingFontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
            KnowledgeButton {
                objectName: "createFirstNote"
                anchors.horizontalCenter: parent.horizontalCenter
                kind: "primary"
                text: "创建第一篇笔记"
                iconName: "plus"
                onClicked: view.notes.createNote()
            }
        }
    }

    // ------------------------------------------------------------ dialogs
    FormDialog {
        objectName: "notesDialog"
        visible: view.notes.dialog !== "" && !view.notes.dialogConfirms
        title: view.notes.dialogTitle
        description: view.notes.dialogDescription
        fields: view.notes.dialogFields
        confirmLabel: view.notes.dialogConfirmLabel
        onSubmitted: (values) => view.notes.submitDialog(values)
        onClosed: view.notes.closeDialog()
    }
    ConfirmDialog {
        objectName: "notesConfirm"
        visible: view.notes.dialogConfirms
        title: view.notes.dialogTitle
        description: view.notes.dialogDescription
        confirmLabel: view.notes.dialogConfirmLabel
        onConfirmed: view.notes.submitDialog({})
        onClosed: view.notes.closeDialog()
    }

    // ------------------------------------------------------------ graph
    // Over the notes page; over the whole window in the narrow layout and
    // in full screen.
    Loader {
        id: graphLoader
        objectName: "graphLoader"
        readonly property bool covers: view.narrow || view.notes.graph.fullScreen
        parent: covers ? T.Overlay.overlay as Item : view
        anchors.fill: parent
        z: 10
        function sync() {
            if (view.notes.graphOpen)
                setSource(Qt.resolvedUrl("NotesGraph.qml"), { graph: view.notes.graph })
            else
                source = ""
        }
        Component.onCompleted: sync()
        Connections {
            target: view.notes
            function onGraphOpenChanged() { graphLoader.sync() }
        }
    }
}
