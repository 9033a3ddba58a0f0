import QtQuick
import QtTest
import Lunobe.Core

TestCase {
    id: tc
    name: "Dialogs"
    width: 1200
    height: 800
    when: windowShown
    visible: true

    // A to-do editor whose status choice hides the waiting fields.
    readonly property var statusFields: [
        { name: "title", label: "标题", value: "写周报", required: true },
        { name: "status", label: "状态", type: "select", value: "todo",
          options: [{ value: "todo", label: "待办" }, { value: "waiting", label: "等待" }] },
        { name: "waitingFor", label: "等待对象",
          visibleWhen: { name: "status", value: "waiting" } },
        { name: "followUpAt", label: "跟进时间", type: "datetime-local", required: true,
          visibleWhen: { name: "status", value: "waiting" } },
        { name: "notes", label: "备注", type: "textarea" }
    ]

    Component {
        id: formComponent
        FormDialog { title: "编辑待办" }
    }
    Component {
        id: confirmComponent
        ConfirmDialog { title: "删除笔记"; description: "删除后无法恢复。" }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    function open(component, props) {
        const d = createTemporaryObject(component, tc, props || {})
        verify(d)
        tryCompare(d, "opened", true)
        return d
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }

    function typeText(item, text) {
        item.forceActiveFocus()
        for (let i = 0; i < text.length; ++i) {
            if (text[i] === "\n")
                keyClick(Qt.Key_Return)
            else
                keyClick(text[i])
        }
    }

    function clickCenter(item) {
        mouseClick(item, item.width / 2, item.height / 2)
    }

    function test_withoutFieldsOnlyHeaderAndFooterAndEmptyMap() {
        const d = open(formComponent, { fields: [] })
        const submitted = spy(d, "submitted")
        verify(d.panel.height >= 82 + 66)
        verify(d.panel.height < 82 + 66 + 40, "no field area: " + d.panel.height)
        clickCenter(d.submitButton)
        compare(submitted.count, 1)
        compare(Object.keys(submitted.signalArguments[0][0]).length, 0)
    }

    function test_hiddenFieldsAbsentAndKeepTheirText() {
        const d = open(formComponent, { fields: statusFields })
        const submitted = spy(d, "submitted")
        const status = d.fieldControl("status")
        compare(status.currentText, "待办")
        verify(!d.fieldControl("waitingFor").visible)

        status.forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(status.currentText, "等待")
        // Shown at once, while editing.
        tryVerify(() => d.fieldControl("waitingFor").visible)
        typeText(d.fieldControl("waitingFor"), "Lin")
        typeText(d.fieldControl("followUpAt"), "2025-03-0")  // incomplete

        status.forceActiveFocus()
        keyClick(Qt.Key_Up)
        tryVerify(() => !d.fieldControl("waitingFor").visible)
        // Hidden and required: neither blocks nor appears.
        clickCenter(d.submitButton)
        compare(submitted.count, 1)
        const values = submitted.signalArguments[0][0]
        compare(Object.keys(values).sort(), ["notes", "status", "title"])
        compare(values.status, "todo")
        compare(values.title, "写周报")

        status.forceActiveFocus()
        keyClick(Qt.Key_Down)
        tryVerify(() => d.fieldControl("waitingFor").visible)
        compare(d.fieldControl("waitingFor").text, "Lin")
        compare(d.fieldControl("followUpAt").text, "2025-03-0")
    }

    function test_requiredShownEmptyBlocks_data() {
        return [
            { tag: "emptied text", field: "title", text: "" },
            { tag: "incomplete date-time", field: "followUpAt", text: "2025-03-0" }
        ]
    }

    function test_requiredShownEmptyBlocks(data) {
        const d = open(formComponent, { fields: statusFields })
        const submitted = spy(d, "submitted")
        d.form.setValue("status", "waiting")
        d.fieldControl("followUpAt").text = "2025-03-04T09:30"
        if (data.field === "title")
            d.fieldControl("title").text = ""
        else
            d.fieldControl("followUpAt").text = data.text

        clickCenter(d.submitButton)
        compare(submitted.count, 0)
        compare(d.form.invalidField, data.field)
        verify(d.fieldControl(data.field).activeFocus)
        verify(d.opened)

        // Filling it in lets the submit through.
        d.fieldControl(data.field).text = data.field === "title" ? "新标题" : "2025-03-04T10:00"
        compare(d.form.invalidField, "")
        clickCenter(d.submitButton)
        compare(submitted.count, 1)
        const values = submitted.signalArguments[0][0]
        compare(values.status, "waiting")
        verify(values.followUpAt.length === 16)
    }

    function test_pressInPanelReleasedOverBackdropKeepsOpen() {
        const d = open(formComponent, { fields: statusFields })
        const closed = spy(d, "closed")
        mousePress(d.panel, 30, d.panel.height - 20)
        mouseMove(d.backdrop, 5, 5)
        mouseRelease(d.backdrop, 5, 5)
        compare(closed.count, 0)
        mousePress(d.backdrop, 5, 5)
        mouseRelease(d.backdrop, 5, 5)
        compare(closed.count, 1)
    }

    function test_closeAndCancelCallClosed_data() {
        return [{ tag: "close button", button: "closeButton" },
                { tag: "cancel", button: "cancelButton" }]
    }

    function test_closeAndCancelCallClosed(data) {
        const d = open(formComponent, { fields: statusFields })
        const closed = spy(d, "closed")
        const submitted = spy(d, "submitted")
        clickCenter(d[data.button])
        compare(closed.count, 1)
        compare(submitted.count, 0)
        verify(d.opened, "the dialog never closes itself")
    }

    function test_rejectedSubmitKeepsInputAndFieldChangesDoNotReset() {
        const d = open(formComponent, { fields: statusFields })
        const submitted = spy(d, "submitted")
        d.fieldControl("title").text = ""
        typeText(d.fieldControl("title"), "  ")
        typeText(d.fieldControl("notes"), "a\nb")
        clickCenter(d.submitButton)
        compare(submitted.count, 1)
        compare(submitted.signalArguments[0][0].title, "  ")
        verify(d.opened)
        compare(d.fieldControl("title").text, "  ")
        compare(d.fieldControl("notes").text, "a\nb")

        // The caller's list changes while open: the working values stay.
        const changed = JSON.parse(JSON.stringify(statusFields))
        changed[0].value = "别的标题"
        d.fields = changed
        compare(d.fieldControl("title").text, "  ")
        compare(d.form.value("title"), "  ")
    }

    function test_escapeDoesNothing() {
        const d = open(formComponent, { fields: statusFields })
        const closed = spy(d, "closed")
        keyClick(Qt.Key_Escape)
        compare(closed.count, 0)
        verify(d.opened)
        verify(d.fieldControl("title").activeFocus)
    }

    function test_firstShownFieldFocused_data() {
        return [
            { tag: "first field", fields: statusFields, focused: "title" },
            { tag: "first hidden", focused: "status", fields: [
                { name: "hidden", label: "隐藏", visibleWhen: { name: "status", value: "x" } },
                { name: "status", label: "状态", type: "select", value: "a",
                  options: [{ value: "a", label: "A" }] }] }
        ]
    }

    function test_firstShownFieldFocused(data) {
        const d = open(formComponent, { fields: data.fields })
        tryVerify(() => d.fieldControl(data.focused).activeFocus)
    }

    function test_enterSubmitsOnlyFromSingleLineInputs() {
        const d = open(formComponent, { fields: statusFields })
        const submitted = spy(d, "submitted")
        d.fieldControl("notes").forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(submitted.count, 0)
        compare(d.fieldControl("notes").text, "\n")
        d.fieldControl("title").forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(submitted.count, 1)
        compare(submitted.signalArguments[0][0].notes, "\n")
    }

    function test_choiceListOpensAboveTheDialogAndPicksByPointer() {
        const d = open(formComponent, { fields: statusFields })
        const status = d.fieldControl("status")
        clickCenter(status)
        tryCompare(status.popup, "opened", true)
        const list = status.popup.contentItem
        tryVerify(() => list.itemAtIndex(1) !== null)
        clickCenter(list.itemAtIndex(1))
        compare(status.currentText, "等待")
        compare(d.form.value("status"), "waiting")
        tryVerify(() => d.fieldControl("waitingFor").visible)
        verify(d.opened)
    }

    function test_selectSubmitsValueNotLabel() {
        const d = open(formComponent, { fields: [
            { name: "mood", label: "心情", type: "select", value: "unknown",
              options: [{ value: "calm", label: "平静" }, { value: "happy", label: "开心" }] }] })
        const submitted = spy(d, "submitted")
        compare(d.fieldControl("mood").currentText, "平静")
        clickCenter(d.submitButton)
        compare(submitted.signalArguments[0][0].mood, "calm")
    }

    function test_narrowSheet() {
        const d = open(formComponent, { fields: statusFields, narrow: true })
        compare(d.panel.width, tc.width)
        compare(d.panel.y + d.panel.height, tc.height)
        compare(d.fieldControl("title").height, 48)
        verify(d.panel.height <= tc.height * 0.92 + 0.5)
    }

    function test_wideLayout() {
        const d = open(formComponent, { fields: statusFields, narrow: false })
        compare(d.panel.width, 450)
        compare(d.fieldControl("title").height, 39)
        verify(d.panel.height <= tc.height - 40)
    }

    function test_accessibleNames() {
        const d = open(formComponent, { fields: statusFields })
        compare(d.panel.Accessible.name, "编辑待办")
        compare(d.fieldControl("title").Accessible.name, "标题")
        compare(d.fieldControl("status").Accessible.name, "状态")
        compare(d.closeButton.Accessible.name, "关闭")
    }

    // A date-time field opens its picker: a day, then an hour and a minute
    // fill the field ("T" shown as a space), and the submit hands the stored form.
    function test_dateTimePickerFillsTheField() {
        const d = open(formComponent, { fields: [
            { name: "at", label: "时间", type: "datetime-local" },
            { name: "day", label: "日期", type: "date", value: "2025-05-12" }] })
        const submitted = spy(d, "submitted")
        const field = d.fieldControl("at")
        const picker = findChild(field, "fieldPicker")
        clickCenter(findChild(field, "fieldPickerButton"))
        tryCompare(picker, "opened", true)
        compare(picker.picker.stage, "date")
        const cell = findChild(picker.contentItem, "pickerDay10")
        const day = cell.dayKey
        clickCenter(cell)
        compare(picker.picker.stage, "time")
        clickCenter(findChild(picker.contentItem, "pickerHour8"))
        verify(picker.opened)
        clickCenter(findChild(picker.contentItem, "pickerMinute15"))
        tryCompare(picker, "opened", false)
        compare(field.text, day + " 08:15")

        // A date field's grid opens on its own month; a pick closes it.
        const dateField = d.fieldControl("day")
        const datePicker = findChild(dateField, "fieldPicker")
        clickCenter(findChild(dateField, "fieldPickerButton"))
        tryCompare(datePicker, "opened", true)
        compare(datePicker.picker.monthTitle, "2025年5月")
        clickCenter(findChild(datePicker.contentItem, "pickerDay3"))
        tryCompare(datePicker, "opened", false)
        compare(dateField.text, "2025-05-01")

        // Typing stays possible, with a space for the "T".
        dateField.forceActiveFocus()
        clickCenter(d.submitButton)
        compare(submitted.count, 1)
        compare(submitted.signalArguments[0][0].at, day + "T08:15")
        compare(submitted.signalArguments[0][0].day, "2025-05-01")
        field.text = ""
        typeText(field, "2025-06-01 07:30")
        clickCenter(d.submitButton)
        compare(submitted.signalArguments[1][0].at, "2025-06-01T07:30")
    }

    // Closing plays the rise backwards: the dialog stays on screen a moment,
    // no longer open, then goes.
    function test_leavesAsItCame() {
        const d = open(formComponent, { fields: statusFields })
        d.visible = false
        verify(d.shown, "vanished at once")
        verify(!d.opened)
        verify(d.panel.opacity > 0.5)
        tryCompare(d, "shown", false)
        compare(d.panel.opacity, 0)
    }

    function test_confirmDialog() {
        const d = open(confirmComponent)
        const confirmed = spy(d, "confirmed")
        const closed = spy(d, "closed")
        compare(d.submitButton.text, "确认")
        compare(d.submitButton.kind, "danger")
        clickCenter(d.cancelButton)
        compare(closed.count, 1)
        clickCenter(d.submitButton)
        compare(confirmed.count, 1)
    }
}
