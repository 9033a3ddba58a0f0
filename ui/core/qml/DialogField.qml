import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Lunobe.Core

// One row of a form dialog: the caption above its control. The row is a
// FormModel row: its text lives in the form's working values, and the form
// holds every rule of its kind; this row only shows and edits it.
Column {
    id: row

    required property FormModel form
    required property string name
    required property string label
    required property string kind
    required property string value
    required property string placeholder
    required property int maxLength
    required property QtObject validator
    required property bool isRequired
    required property var optionLabels
    required property int optionIndex
    required property bool shown
    required property bool invalid
    property bool narrow: false
    // The focusable editor (the text box itself for a multi-line field).
    readonly property Item control: loader.item ? (loader.item.editor || loader.item) : null

    signal submitRequested()

    function focusControl() {
        if (control)
            control.forceActiveFocus(Qt.TabFocusReason)
    }

    spacing: 6

    Text {
        width: row.width
        text: row.label
        visible: text !== ""
        color: Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: row.narrow ? 13 : 11
        font.weight: Font.Medium
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    Loader {
        id: loader
        width: row.width
        sourceComponent: row.kind === "textarea" ? areaComponent
                       : row.kind === "select" ? selectComponent : lineComponent
    }

    // The hint a required input shows when it blocks a submit.
    Rectangle {
        visible: row.invalid
        width: hintText.implicitWidth + 20
        height: hintText.implicitHeight + 10
        radius: 7
        color: Theme.surfaceRaised
        border.width: 1
        border.color: Theme.danger
        Text {
            id: hintText
            anchors.centerIn: parent
            text: "请填写此字段。"
            color: Theme.danger
            font.family: Theme.fontFamily
            font.pixelSize: row.narrow ? 13 : 11
        }
    }

    component ControlFrame: Rectangle {
        property bool focused: false
        radius: 10
        color: Theme.surface
        border.width: 1
        border.color: row.invalid ? Theme.danger : focused ? Theme.accent : Theme.line
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: 13
            color: "transparent"
            border.width: 3
            border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.22)
            visible: parent.focused
        }
    }

    Component {
        id: lineComponent
        TextField {
            id: input
            property bool ready: false
            // Dates and times open a picker from the button at the right;
            // typing stays possible.
            readonly property bool picks: row.kind === "date" || row.kind === "time" || row.kind === "datetime-local"
            height: row.narrow ? 48 : 39
            leftPadding: 11
            rightPadding: picks ? 11 + pickButton.width : 11
            verticalAlignment: TextInput.AlignVCenter
            font.family: Theme.fontFamily
            font.pixelSize: row.narrow ? 16 : 13
            color: Theme.text
            selectionColor: Theme.accent
            selectedTextColor: "#ffffff"
            placeholderTextColor: Theme.faint
            placeholderText: row.placeholder
            maximumLength: row.maxLength
            inputMethodHints: row.kind === "text" ? Qt.ImhNone : Qt.ImhPreferNumbers
            validator: row.validator
            Accessible.name: row.label
            background: ControlFrame { focused: input.activeFocus }

            Component.onCompleted: { text = row.value; ready = true }
            onTextChanged: if (ready) row.form.setValue(row.name, text)
            Keys.onReturnPressed: (event) => { event.accepted = true; row.submitRequested() }
            Keys.onEnterPressed: (event) => { event.accepted = true; row.submitRequested() }
            Connections {
                target: row
                function onValueChanged() { if (input.text !== row.value) input.text = row.value }
            }

            T.AbstractButton {
                id: pickButton
                objectName: "fieldPickerButton"
                visible: input.picks
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                width: visible ? (row.narrow ? 40 : 31) : 0
                height: width
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                text: row.kind === "time" ? "选择时间" : row.kind === "date" ? "选择日期" : "选择日期和时间"
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: pickButton.clicked()
                onClicked: picker.opened ? picker.close() : picker.openFrom(input.text)
                contentItem: Item {
                    Icon {
                        anchors.centerIn: parent
                        name: row.kind === "time" ? "timer" : "calendar"
                        size: row.narrow ? 18 : 16
                        color: pickButton.hovered || picker.opened ? Theme.accentBright : Theme.muted
                    }
                }
                background: Rectangle {
                    radius: 8
                    color: pickButton.hovered ? Theme.surfaceRaised : "transparent"
                    border.width: pickButton.visualFocus ? 1 : 0
                    border.color: Theme.accentBright
                }
            }

            FieldPicker {
                id: picker
                objectName: "fieldPicker"
                kind: row.kind
                narrow: row.narrow
                x: input.width - width
                y: input.height + 4
                onChosen: (text) => {
                    input.text = text
                    row.form.setValue(row.name, text)
                }
            }
        }
    }

    Component {
        id: areaComponent
        Item {
            id: areaBox
            property real userHeight: 0
            readonly property real minHeight: row.narrow ? 92 : 72
            readonly property Item editor: area
            height: Math.max(minHeight, userHeight)

            ScrollView {
                id: scroller
                anchors.fill: parent
                ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
                TextArea {
                    id: area
                    property bool ready: false
                    leftPadding: 11
                    rightPadding: 11
                    topPadding: 9
                    bottomPadding: 9
                    wrapMode: TextEdit.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: row.narrow ? 16 : 13
                    color: Theme.text
                    selectionColor: Theme.accent
                    selectedTextColor: "#ffffff"
                    placeholderTextColor: Theme.faint
                    placeholderText: row.placeholder
                    Accessible.name: row.label
                    background: ControlFrame { focused: area.activeFocus }

                    Component.onCompleted: { text = row.value; ready = true }
                    onTextChanged: if (ready) row.form.setValue(row.name, text)
                    Connections {
                        target: row
                        function onValueChanged() { if (area.text !== row.value) area.text = row.value }
                    }
                    DialogLineHeight { document: area.textDocument; lineHeight: area.font.pixelSize * 1.6 }
                }
            }

            // Vertical resize grip at the lower right corner.
            MouseArea {
                id: grip
                width: 16
                height: 16
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                cursorShape: Qt.SizeVerCursor
                property real startY: 0
                property real startHeight: 0
                onPressed: (mouse) => { startY = mapToItem(null, 0, mouse.y).y; startHeight = areaBox.height }
                onPositionChanged: (mouse) => {
                    areaBox.userHeight = Math.max(areaBox.minHeight,
                                                  startHeight + mapToItem(null, 0, mouse.y).y - startY)
                }
                Canvas {
                    id: gripCanvas
                    anchors.fill: parent
                    opacity: 0.7
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        ctx.strokeStyle = Theme.faint
                        ctx.lineWidth = 1
                        ctx.beginPath()
                        ctx.moveTo(12, 5); ctx.lineTo(5, 12)
                        ctx.moveTo(12, 9); ctx.lineTo(9, 12)
                        ctx.stroke()
                    }
                    Connections { target: Theme; function onPaletteChanged() { gripCanvas.requestPaint() } }
                }
            }
        }
    }

    Component {
        id: selectComponent
        ComboBox {
            id: combo
            height: row.narrow ? 48 : 39
            leftPadding: 11
            rightPadding: 34
            model: row.optionLabels
            currentIndex: row.optionIndex
            font.family: Theme.fontFamily
            font.pixelSize: row.narrow ? 16 : 13
            // To assistive technology: named by its caption, its current
            // choice as description, its options as named children.
            Accessible.name: row.label
            Accessible.description: displayText
            Accessible.onPressAction: popup.visible ? popup.close() : popup.open()
            onActivated: (index) => row.form.pick(row.name, index)

            Repeater {
                model: row.optionLabels
                Item {
                    required property string modelData
                    required property int index
                    Accessible.role: Accessible.ListItem
                    Accessible.name: modelData
                    Accessible.selectable: true
                    Accessible.selected: index === combo.currentIndex
                    Accessible.onPressAction: {
                        combo.currentIndex = index
                        row.form.pick(row.name, index)
                    }
                }
            }

            background: ControlFrame { focused: combo.activeFocus || combo.popup.visible }
            contentItem: Text {
                text: combo.displayText
                font: combo.font
                color: Theme.text
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            indicator: Icon {
                name: "chevron"
                size: 14
                color: Theme.muted
                rotation: 90
                x: combo.width - width - 13
                anchors.verticalCenter: parent.verticalCenter
            }
            delegate: ItemDelegate {
                required property string modelData
                required property int index
                width: combo.width
                height: row.narrow ? 44 : 34
                highlighted: combo.highlightedIndex === index
                contentItem: Text {
                    text: modelData
                    font: combo.font
                    color: Theme.text
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                background: Rectangle {
                    radius: 7
                    color: parent.highlighted ? Theme.accentSoft : "transparent"
                }
            }
            popup: Popup {
                y: combo.height + 4
                width: combo.width
                implicitHeight: Math.min(contentItem.implicitHeight + 12, 320)
                padding: 6
                contentItem: ListView {
                    clip: true
                    implicitHeight: contentHeight
                    model: combo.popup.visible ? combo.delegateModel : null
                    currentIndex: combo.highlightedIndex
                }
                background: Rectangle {
                    radius: 10
                    color: Theme.surfaceSolid
                    border.width: 1
                    border.color: Theme.lineStrong
                }
            }
        }
    }
}
