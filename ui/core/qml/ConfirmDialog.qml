import QtQuick
import Lunobe.Core

// Confirmation of a destructive action: the form dialog without fields,
// with the danger button. `confirmed()` on submit, `closed()` otherwise.
FormDialog {
    id: confirm
    signal confirmed()

    confirmLabel: "确认"
    danger: true
    fields: []
    onSubmitted: confirm.confirmed()
}
