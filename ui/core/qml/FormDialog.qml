import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Lunobe.Core

// The shared modal form. It shows while it exists and is visible; it never
// closes itself: the caller hides it on `closed()` and after accepting the
// values of `submitted(values)`. A caller that rejects the values leaves it
// shown, and the typed text stays as it is.
//
// The fields come from a FormModel: a caller whose fields depend on what it
// opens the dialog for hands its own `form`, filled and begun when it opens
// (so the dialog never shows the values of an earlier opening). A caller
// with a fixed list may set `fields` instead: maps of name, label, type
// ("text", "date", "time", "datetime-local", "textarea", "select"), value,
// placeholder, required, options [{value, label}], visibleWhen {name, value};
// the dialog's own form then begins as it opens. Children declared inside a
// FormDialog are placed between the fields and the footer.
Item {
    id: dialog

    property string title
    property string description
    property var fields: []
    property string confirmLabel: "保存"
    property bool danger: false
    default property alias extraContent: extraColumn.data
    // Window width at most the narrow width (callers may add the coarse-pointer case).
    property bool narrow: popup.parent ? popup.parent.width <= WindowLayout.narrowWidth : false
    // What the backdrop blurs; by default the window's view (not the whole
    // content item: it holds the overlay with the dialog itself, and a blur
    // of its own output would darken and redraw it frame after frame).
    property Item blurSource: {
        const top = dialog.Window.contentItem
        let item = dialog
        while (item && item.parent && item.parent !== top)
            item = item.parent
        return item && item.parent === top ? item : top
    }
    property bool blurBehind: true

    // The working state: values, shown fields, the blocking field.
    property FormModel form: ownForm
    readonly property bool opened: popup.opened
    // Still on screen: opening, open, or on its way out.
    readonly property bool shown: popup.visible
    readonly property Item panel: panelItem
    readonly property Item backdrop: backdropItem
    readonly property Item submitButton: submitButtonItem
    readonly property Item cancelButton: cancelButtonItem
    readonly property Item closeButton: closeButtonItem

    signal submitted(var values)
    signal closed()

    // The control of a field by name, or null.
    function fieldControl(name) {
        for (let i = 0; i < fieldRepeater.count; ++i) {
            const row = fieldRepeater.itemAt(i)
            if (row && row.name === name)
                return row.control
        }
        return null
    }

    function submit() {
        if (!dialog.form.validate()) {
            const row = rowOf(dialog.form.invalidField)
            if (row)
                row.focusControl()
            return
        }
        dialog.submitted(dialog.form.collect())
    }

    function rowOf(name) {
        for (let i = 0; i < fieldRepeater.count; ++i) {
            const row = fieldRepeater.itemAt(i)
            if (row && row.name === name)
                return row
        }
        return null
    }

    function focusFirstField() {
        const row = rowOf(dialog.form.firstShownField())
        if (row)
            row.focusControl()
        else
            panelItem.forceActiveFocus()
    }

    FormModel {
        id: ownForm
        fields: dialog.fields || []
    }

    Popup {
        id: popup
        parent: T.Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        modal: true
        dim: false
        focus: true
        closePolicy: Popup.NoAutoClose
        visible: dialog.visible
        background: null

        onAboutToShow: if (dialog.form === ownForm) ownForm.begin()
        onOpened: dialog.focusFirstField()

        enter: Transition {
            ParallelAnimation {
                NumberAnimation {
                    target: backdropItem; property: "opacity"
                    from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic
                }
                NumberAnimation {
                    target: panelItem; property: "opacity"
                    from: 0; to: 1; duration: 240; easing.type: Easing.OutCubic
                }
                NumberAnimation {
                    target: panelItem; property: "scale"
                    from: 0.985; to: 1; duration: 240; easing.type: Easing.OutCubic
                }
                NumberAnimation {
                    target: rise; property: "y"
                    from: 10; to: 0; duration: 240; easing.type: Easing.OutCubic
                }
            }
        }

        // It leaves as it came: the rise played backwards.
        exit: Transition {
            ParallelAnimation {
                NumberAnimation {
                    target: backdropItem; property: "opacity"
                    from: 1; to: 0; duration: 200; easing.type: Easing.InCubic
                }
                NumberAnimation {
                    target: panelItem; property: "opacity"
                    from: 1; to: 0; duration: 240; easing.type: Easing.InCubic
                }
                NumberAnimation {
                    target: panelItem; property: "scale"
                    from: 1; to: 0.985; duration: 240; easing.type: Easing.InCubic
                }
                NumberAnimation {
                    target: rise; property: "y"
                    from: 0; to: 10; duration: 240; easing.type: Easing.InCubic
                }
            }
        }

        contentItem: Item {
            id: stage
            // Escape does nothing to the dialog, nor reaches what is behind it.
            Keys.onEscapePressed: (event) => { event.accepted = true }

            Item {
                id: backdropItem
                objectName: "dialogBackdrop"
                anchors.fill: parent

                ShaderEffectSource {
                    id: behind
                    anchors.fill: parent
                    sourceItem: dialog.blurBehind ? dialog.blurSource : null
                    live: true
                    visible: false
                }
                FastBlur {
                    id: blurred
                    anchors.fill: parent
                    source: behind
                    radius: 32
                    visible: false
                }
                HueSaturation {
                    anchors.fill: parent
                    source: blurred
                    saturation: 0.1
                    visible: dialog.blurBehind && dialog.blurSource !== null
                }
                Rectangle {
                    anchors.fill: parent
                    color: "#03050a"
                    opacity: 0.58
                }
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.AllButtons
                    // Only a press that lands on the backdrop itself closes.
                    onPressed: dialog.closed()
                    onWheel: (wheel) => { wheel.accepted = true }
                }
            }

            RectangularGlow {
                anchors.fill: panelItem
                anchors.topMargin: 32
                anchors.bottomMargin: -32
                visible: panelItem.visible
                opacity: panelItem.opacity
                scale: panelItem.scale
                glowRadius: 50
                spread: 0
                cornerRadius: panelItem.radius + glowRadius
                color: Qt.rgba(0, 0, 0, 0.42)
                transform: Translate { y: rise.y }
            }

            Rectangle {
                id: panelItem
                objectName: "dialogPanel"
                readonly property real sideMargin: 22
                readonly property real maxHeight: dialog.narrow ? stage.height * 0.92
                                                                : Math.max(0, stage.height - 40)
                readonly property real naturalHeight: body.contentHeight + footer.height

                width: dialog.narrow ? stage.width : Math.min(450, stage.width - 34)
                height: Math.min(naturalHeight, maxHeight)
                x: (stage.width - width) / 2
                y: dialog.narrow ? stage.height - height : (stage.height - height) / 2
                radius: dialog.narrow ? 22 : 18
                color: Qt.rgba(Theme.surfaceSolid.r * 0.96 + Theme.bg.r * 0.04,
                               Theme.surfaceSolid.g * 0.96 + Theme.bg.g * 0.04,
                               Theme.surfaceSolid.b * 0.96 + Theme.bg.b * 0.04, 1)
                border.width: 1
                border.color: Theme.line
                transform: Translate { id: rise; y: 0 }
                focus: true
                activeFocusOnTab: false

                Accessible.role: Accessible.Dialog
                Accessible.name: dialog.title
                Accessible.description: dialog.description

                // The sheet's bottom corners are square.
                Rectangle {
                    visible: dialog.narrow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: parent.radius
                    color: parent.color
                }

                // Presses inside the panel never reach the backdrop, wherever released.
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.AllButtons
                    onPressed: (mouse) => { mouse.accepted = true }
                }

                Flickable {
                    id: body
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: footer.top
                    contentWidth: width
                    contentHeight: content.height
                    clip: contentHeight > height
                    boundsBehavior: Flickable.StopAtBounds
                    interactive: contentHeight > height
                    ScrollBar.vertical: ScrollBar { policy: body.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

                    Column {
                        id: content
                        width: body.width

                        // Header
                        Item {
                            id: header
                            width: parent.width
                            height: Math.max(dialog.narrow ? 88 : 82, headerText.implicitHeight + 36)

                            Column {
                                id: headerText
                                x: 22
                                y: 18
                                width: parent.width - 44 - closeButtonItem.width - 12
                                spacing: 5

                                Text {
                                    text: "QUICK EDIT"
                                    color: Theme.faint
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 9
                                    font.weight: Font.Bold
                                    font.letterSpacing: 1.8
                                    Accessible.ignored: true
                                }
                                Text {
                                    width: parent.width
                                    text: dialog.title
                                    Accessible.role: Accessible.Heading
                                    Accessible.name: text
                                    color: Theme.text
                                    font.family: Theme.headingFontFamily
                                    font.pixelSize: dialog.narrow ? 18 : 16
                                    font.weight: Font.DemiBold
                                    wrapMode: Text.Wrap
                                }
                                Text {
                                    width: Math.min(340, parent.width)
                                    visible: dialog.description !== ""
                                    text: TextWrap.keepEnd(dialog.description)
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: dialog.description
                                    color: Theme.muted
                                    font.family: Theme.fontFamily
                                    font.pixelSize: dialog.narrow ? 13 : 12
                                    lineHeightMode: Text.FixedHeight
                                    lineHeight: Math.round(font.pixelSize * 1.65)
                                    wrapMode: Text.Wrap
                                }
                            }

                            Button {
                                id: closeButtonItem
                                objectName: "dialogClose"
                                x: parent.width - width - 18
                                y: 18
                                width: 31
                                height: 31
                                padding: 0
                                focusPolicy: Qt.StrongFocus
                                Accessible.name: "关闭"
                                Accessible.onPressAction: closeButtonItem.clicked()
                                ToolTip.visible: hovered
                                ToolTip.delay: 500
                                ToolTip.text: "关闭"
                                onClicked: dialog.closed()
                                contentItem: Item {
                                    Icon {
                                        anchors.centerIn: parent
                                        name: "close"
                                        size: 16
                                        color: closeButtonItem.hovered ? Theme.text : Theme.muted
                                    }
                                }
                                background: Rectangle {
                                    radius: 9
                                    color: Theme.surfaceRaised
                                    border.width: closeButtonItem.visualFocus ? 2 : 0
                                    border.color: Theme.accent
                                }
                            }

                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: 1
                                color: Theme.line
                            }
                        }

                        // Fields
                        Item {
                            width: parent.width
                            visible: fieldRepeater.count > 0
                            height: visible ? fieldColumn.height + 36 : 0

                            Column {
                                id: fieldColumn
                                x: 22
                                y: 18
                                width: parent.width - 44
                                spacing: 11

                                Repeater {
                                    id: fieldRepeater
                                    model: dialog.form
                                    delegate: DialogField {
                                        width: fieldColumn.width
                                        form: dialog.form
                                        narrow: dialog.narrow
                                        visible: shown
                                        onSubmitRequested: dialog.submit()
                                    }
                                }
                            }
                        }

                        // Extra content
                        Item {
                            width: parent.width
                            visible: extraColumn.children.length > 0
                            height: visible ? extraColumn.height + 16 : 0
                            Column {
                                id: extraColumn
                                x: 22
                                width: parent.width - 44
                                spacing: 11
                            }
                        }
                    }
                }

                // Footer
                Item {
                    id: footer
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: Math.max(66, buttons.height + 32)

                    Rectangle {
                        visible: dialog.narrow || body.interactive
                        width: parent.width
                        height: 1
                        color: Theme.line
                    }

                    Row {
                        id: buttons
                        anchors.right: parent.right
                        anchors.rightMargin: 22
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        layoutDirection: Qt.LeftToRight

                        DialogButton {
                            id: cancelButtonItem
                            objectName: "dialogCancel"
                            text: "取消"
                            kind: "secondary"
                            narrow: dialog.narrow
                            onClicked: dialog.closed()
                        }
                        DialogButton {
                            id: submitButtonItem
                            objectName: "dialogSubmit"
                            text: dialog.confirmLabel
                            kind: dialog.danger ? "danger" : "primary"
                            narrow: dialog.narrow
                            onClicked: dialog.submit()
                        }
                    }
                }
            }
        }
    }
}
