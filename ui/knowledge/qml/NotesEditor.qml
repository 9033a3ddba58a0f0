import QtQuick
import QtQuick.Controls.Basic
import Lunobe.Core
import Lunobe.Knowledge

// The open note: path line, title line, toolbar, the writing area (or the
// reader) with the link suggestions, and the relations strip.
Item {
    id: editor
    required property NotesPageModel notes
    property bool narrow: false

    readonly property TextArea area: textArea

    // The text shown comes from the model only when it did not come from
    // the keyboard (another note, a wrap, a change made elsewhere).
    // True until the first text is in place, so the fields' first empty
    // text never reaches the model.
    property bool reloading: true
    function reload() {
        reloading = true
        titleField.text = notes.title
        textArea.text = notes.content
        reloading = false
    }
    Component.onCompleted: reload()
    // The selection is set on the next turn, after the text is in place.
    Timer {
        id: selectLater
        property int from: 0
        property int to: 0
        interval: 0
        onTriggered: {
            textArea.forceActiveFocus()
            textArea.select(from, to)
        }
    }
    Connections {
        target: editor.notes
        function onEditorReload() { editor.reload() }
        function onEditorSelect(start, end) {
            selectLater.from = start
            selectLater.to = end
            selectLater.restart()
        }
    }

    // Path line.
    Row {
        id: pathLine
        width: parent.width
        height: 32
        spacing: 8
        KnowledgeText {
            anchors.verticalCenter: parent.verticalCenter
            text: "笔记"
            color: Theme.faint
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron"
            size: 13
            color: Theme.faint
        }
        ComboBox {
            id: folderChooser
            objectName: "folderChooser"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(220, editor.width - 80)
            height: 30
            model: editor.notes.folders
            currentIndex: editor.notes.folderIndex
            font.family: Theme.fontFamily
            font.pixelSize: 12
            Accessible.name: "文件夹"
            onActivated: (index) => editor.notes.moveNote(editor.notes.folders[index])
            contentItem: KnowledgeText {
                leftPadding: 10
                text: folderChooser.displayText
                color: Theme.text
                font: folderChooser.font
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            background: Rectangle {
                radius: 8
                color: Theme.surfaceRaised
                border.width: 1
                border.color: folderChooser.activeFocus ? Theme.accent : Theme.line
            }
        }
    }

    // Title line.
    Item {
        id: titleLine
        anchors.top: pathLine.bottom
        anchors.topMargin: 10
        width: parent.width
        height: 44
        TextField {
            id: titleField
            objectName: "noteTitle"
            anchors.left: parent.left
            anchors.right: titleActions.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            background: null
            padding: 0
            color: Theme.text
            font.family: Theme.headingFontFamily
            font.pixelSize: editor.narrow ? 22 : 26
            font.weight: Font.Bold
            selectByMouse: true
            Accessible.name: "笔记标题"
            onTextEdited: editor.notes.renameNote(text)
        }
        Row {
            id: titleActions
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            KnowledgeText {
                objectName: "noteUpdated"
                anchors.verticalCenter: parent.verticalCenter
                text: editor.notes.updated
                color: Theme.faint
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }
            KnowledgeButton {
                objectName: "exportButton"
                kind: "secondary"
                text: "导出 MD"
                onClicked: editor.notes.exportMarkdown()
            }
            KnowledgeButton {
                objectName: "deleteNoteButton"
                kind: "danger"
                iconName: "trash"
                tip: "删除笔记"
                onClicked: editor.notes.openDeleteNote()
            }
        }
    }
    Item {
        id: exportNotice
        anchors.top: titleLine.bottom
        width: parent.width
        height: visible ? noticeText.implicitHeight + 4 : 0
        visible: noticeText.text !== ""
        KnowledgeText {
            id: noticeText
            objectName: "exportNotice"
            width: parent.width
            text: editor.notes.exportNotice
            color: Theme.mint
            elide: Text.ElideMiddle
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
    }

    // Toolbar.
    Flow {
        id: toolbar
        objectName: "notesToolbar"
        anchors.top: exportNotice.bottom
        anchors.topMargin: 10
        width: parent.width
        spacing: 4
        component Separator: Rectangle {
            width: 1
            height: 20
            y: 6
            color: Theme.line
        }
        KnowledgeButton {
            kind: "tool"
            text: "编辑"
            highlighted: !editor.notes.readingMode
            onClicked: editor.notes.readingMode = false
        }
        KnowledgeButton {
            objectName: "readButton"
            kind: "tool"
            text: "阅读"
            highlighted: editor.notes.readingMode
            onClicked: editor.notes.readingMode = true
        }
        Separator {}
        KnowledgeButton {
            kind: "tool"
            text: "B"
            bold: true
            Accessible.name: "加粗"
            onClicked: editor.notes.format("bold", textArea.selectionStart, textArea.selectionEnd)
        }
        KnowledgeButton {
            kind: "tool"
            text: "I"
            italic: true
            Accessible.name: "斜体"
            onClicked: editor.notes.format("italic", textArea.selectionStart, textArea.selectionEnd)
        }
        KnowledgeButton {
            kind: "tool"
            text: "S"
            struck: true
            Accessible.name: "删除线"
            onClicked: editor.notes.format("strike", textArea.selectionStart, textArea.selectionEnd)
        }
        Separator {}
        KnowledgeButton {
            kind: "tool"
            text: "• 列表"
            onClicked: editor.notes.format("list", textArea.selectionStart, textArea.selectionEnd)
        }
        KnowledgeButton {
            kind: "tool"
            iconName: "link"
            tip: "链接另一篇笔记"
            onClicked: editor.notes.openLinkDialog(textArea.selectionStart, textArea.selectionEnd)
        }
        KnowledgeButton {
            kind: "tool"
            text: "代码"
            onClicked: editor.notes.format("code", textArea.selectionStart, textArea.selectionEnd)
        }
    }

    // Writing area.
    Rectangle {
        id: writing
        objectName: "writingArea"
        anchors.top: toolbar.bottom
        anchors.topMargin: 12
        anchors.bottom: strip.top
        anchors.bottomMargin: 14
        width: parent.width
        radius: Math.max(6, Theme.radius - 4)
        color: Theme.surfaceSolid
        border.width: 1
        border.color: textArea.activeFocus ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.5) : Theme.line
        clip: true

        ScrollView {
            id: scroller
            anchors.fill: parent
            visible: !editor.notes.readingMode
            TextArea {
                id: textArea
                objectName: "noteText"
                padding: 16
                wrapMode: TextEdit.Wrap
                background: null
                color: Theme.text
                selectionColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
                selectedTextColor: Theme.text
                font.family: "monospace"
                font.pixelSize: 11
                DialogLineHeight { document: textArea.textDocument; lineHeight: textArea.font.pixelSize * 1.85 }
                selectByMouse: true
                persistentSelection: true
                Accessible.name: "笔记内容"
                onTextChanged: {
                    // A change of the spacing alone is no change of the text.
                    if (!editor.reloading && editor.notes.setContent(text))
                        editor.notes.trackCaret(selectionStart)
                }
                Keys.onReleased: editor.notes.trackCaret(selectionStart)
            }
        }

        NotesReader {
            anchors.fill: parent
            visible: editor.notes.readingMode
            notes: editor.notes
        }

        // Link suggestions over the top left of the writing area.
        Rectangle {
            objectName: "linkSuggestions"
            visible: editor.notes.suggestionsShown
            Accessible.role: Accessible.List
            Accessible.name: "链接建议"
            x: 15
            y: 55
            width: 230
            height: suggestionList.count * 30 + 12
            radius: 10
            color: Theme.surfaceSolid
            border.width: 1
            border.color: Theme.lineStrong
            ListView {
                id: suggestionList
                anchors.fill: parent
                anchors.margins: 6
                interactive: false
                model: editor.notes.suggestions
                delegate: NotesSuggestionRow {
                    width: ListView.view.width
                    onChosen: (title) => editor.notes.chooseSuggestion(title, textArea.selectionStart,
                                                                       textArea.selectionEnd)
                }
            }
        }
    }

    // Relations strip.
    Row {
        id: strip
        objectName: "relationsStrip"
        anchors.bottom: parent.bottom
        width: parent.width
        height: Math.max(outgoingColumn.implicitHeight, backColumn.implicitHeight)
        spacing: 16
        NotesRelations {
            id: outgoingColumn
            width: (parent.width - parent.spacing) / 2
            heading: "LINKED NOTES"
            hint: "输入 [[ 后选择笔记建立连接"
            chips: editor.notes.outgoing
            onPressed: (title, row) => editor.notes.openLink(title)
        }
        NotesRelations {
            id: backColumn
            width: (parent.width - parent.spacing) / 2
            heading: "BACKLINKS"
            hint: "暂无反向链接"
            chips: editor.notes.backlinks
            onPressed: (title, row) => editor.notes.selectRow(row)
        }
    }
}
