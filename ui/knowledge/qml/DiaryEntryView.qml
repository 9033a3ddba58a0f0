import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Knowledge

// The chosen day's diary entry: mood and weather with the temperature, the
// toolbar, the text and its footer.
Column {
    id: entry
    required property DiaryPageModel page
    property bool narrow: false

    spacing: 14

    // True until the first text is in place, so the fields' first empty
    // text never reaches the model.
    property bool reloading: true
    function reload() {
        reloading = true
        textArea.text = page.content
        temperature.text = page.temperature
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
        target: entry.page
        function onEditorReload() { entry.reload() }
        function onEditorSelect(start, end) {
            selectLater.from = start
            selectLater.to = end
            selectLater.restart()
        }
    }

    component ChoiceChip: T.AbstractButton {
        id: chip
        property string glyph
        property bool chosen: false
        property bool boldGlyph: false
        implicitHeight: 30
        implicitWidth: chipText.implicitWidth + 20
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: chosen
        Accessible.onPressAction: chip.clicked()
        contentItem: Item {
            KnowledgeText {
                id: chipText
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: chip.glyph + (chip.boldGlyph ? "" : " ") + chip.text
                color: chip.chosen ? Theme.accentBright : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.readableText
            }
        }
        background: Rectangle {
            radius: 15
            color: chip.chosen ? Theme.accentSoft : chip.hovered ? Theme.surfaceRaised : "transparent"
            border.width: 1
            border.color: chip.chosen ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.45)
                          : chip.visualFocus ? Theme.accent : Theme.line
        }
    }

    // Mood and weather.
    Rectangle {
        width: parent.width
        height: box.implicitHeight + 28
        radius: Math.max(6, Theme.radius - 4)
        color: Theme.surfaceRaised
        border.width: 1
        border.color: Theme.line
        Grid {
            id: box
            x: 14
            y: 14
            width: parent.width - 28
            columns: entry.narrow ? 1 : 2
            columnSpacing: 18
            rowSpacing: 14
            Column {
                width: entry.narrow ? box.width : (box.width - box.columnSpacing) / 2
                spacing: 10
                Row {
                    spacing: 6
                    Icon { name: "heart"; size: 14; color: Theme.accentBright }
                    KnowledgeText {
                        text: "当天的心情"
                        color: Theme.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.readableText
                    }
                }
                Flow {
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: entry.page.moods
                        delegate: ChoiceChip {
                            required property var modelData
                            objectName: "moodChip"
                            text: modelData.name
                            glyph: modelData.glyph
                            chosen: modelData.chosen
                            boldGlyph: true
                            onClicked: () => entry.page.chooseMood(modelData.name)
                        }
                    }
                }
            }
            Column {
                width: entry.narrow ? box.width : (box.width - box.columnSpacing) / 2
                spacing: 10
                Row {
                    spacing: 6
                    Icon { name: "weather"; size: 14; color: Theme.accentBright }
                    KnowledgeText {
                        text: "当天的天气"
                        color: Theme.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.readableText
                    }
                }
                Flow {
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: entry.page.weathers
                        delegate: ChoiceChip {
                            required property var modelData
                            objectName: "weatherChip"
                            text: modelData.name
                            glyph: modelData.glyph
                            chosen: modelData.chosen
                            onClicked: () => entry.page.chooseWeather(modelData.name)
                        }
                    }
                    TextField {
                        id: temperature
                        objectName: "temperature"
                        width: 130
                        height: 30
                        placeholderText: "温度，如 26°C"
                        placeholderTextColor: Theme.faint
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.readableText
                        leftPadding: 10
                        Accessible.name: "温度"
                        background: Rectangle {
                            radius: 15
                            color: Theme.surface
                            border.width: 1
                            border.color: temperature.activeFocus ? Theme.accent : Theme.line
                        }
                        onTextEdited: entry.page.setTemperature(text)
                    }
                }
            }
        }
    }

    // Toolbar.
    Row {
        spacing: 4
        KnowledgeButton {
            kind: "tool"; text: "H1"; bold: true
            Accessible.name: "标题"
            onClicked: entry.page.wrapSelection("# ", "", textArea.selectionStart, textArea.selectionEnd)
        }
        KnowledgeButton {
            kind: "tool"; text: "B"; bold: true
            Accessible.name: "加粗"
            onClicked: entry.page.wrapSelection("**", "**", textArea.selectionStart, textArea.selectionEnd)
        }
        KnowledgeButton {
            kind: "tool"; text: "I"; italic: true
            Accessible.name: "斜体"
            onClicked: entry.page.wrapSelection("*", "*", textArea.selectionStart, textArea.selectionEnd)
        }
        Rectangle { width: 1; height: 20; y: 6; color: Theme.line }
        KnowledgeButton {
            kind: "tool"; text: "引用"
            onClicked: entry.page.wrapSelection("> ", "", textArea.selectionStart, textArea.selectionEnd)
        }
        KnowledgeButton {
            kind: "tool"; text: "列表"
            onClicked: entry.page.wrapSelection("- ", "", textArea.selectionStart, textArea.selectionEnd)
        }
        KnowledgeButton {
            kind: "tool"; iconName: "link"; tip: "链接"
            onClicked: entry.page.wrapSelection("[[", "]] ", textArea.selectionStart, textArea.selectionEnd)
        }
    }

    // The text.
    Rectangle {
        width: parent.width
        height: Math.max(280, textArea.implicitHeight)
        radius: Math.max(6, Theme.radius - 4)
        color: Theme.surfaceSolid
        border.width: 1
        border.color: textArea.activeFocus ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.5) : Theme.line
        TextArea {
            id: textArea
            objectName: "diaryText"
            anchors.fill: parent
            padding: 16
            wrapMode: TextEdit.Wrap
            background: null
            color: Theme.text
            placeholderText: "今天发生了什么？此刻你在想什么？"
            placeholderTextColor: Theme.faint
            selectionColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
            selectedTextColor: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            selectByMouse: true
            persistentSelection: true
            Accessible.name: "日记内容"
            DialogLineHeight { document: textArea.textDocument; lineHeight: textArea.font.pixelSize * 1.9 }
            onTextChanged: if (!entry.reloading) entry.page.setEntryText(text)
        }
    }

    // Footer.
    Item {
        width: parent.width
        height: countText.implicitHeight
        KnowledgeText {
            id: countText
            objectName: "characterCount"
            text: entry.page.characterCount
            color: Theme.faint
            font.family: Theme.fontFamily
            font.pixelSize: Theme.readableSmallText
        }
        KnowledgeText {
            objectName: "entrySummary"
            anchors.right: parent.right
            text: entry.page.summary
            color: Theme.faint
            font.family: Theme.fontFamily
            font.pixelSize: Theme.readableSmallText
        }
    }
}
