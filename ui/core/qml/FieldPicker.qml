import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Lunobe.Core

// The picker under a date, time or date-time field: a month grid for the
// day, hours and minutes for the time. Every pick hands the field its new
// text at once; the picker closes when the pick is complete. The rules are
// DateTimePicker's; this only draws them.
Popup {
    id: popup
    property string kind: "date"
    property bool narrow: false
    readonly property DateTimePicker picker: rules
    signal chosen(string text)

    // Opens from what the field holds now.
    function openFrom(text) {
        rules.begin(text)
        open()
    }

    width: 296
    padding: 12
    // Kept inside the window: under the field, or above it near the bottom.
    margins: 8
    focus: true

    DateTimePicker {
        id: rules
        kind: popup.kind
    }

    function after() {
        if (rules.text !== "")
            popup.chosen(rules.text)
        if (rules.done)
            popup.close()
    }

    component Cell: T.AbstractButton {
        id: cell
        property bool selected: false
        property bool faint: false
        property bool ring: false
        implicitWidth: 36
        implicitHeight: popup.narrow ? 38 : 32
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: selected
        Accessible.onPressAction: cell.clicked()
        contentItem: Text {
            text: cell.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: cell.selected ? "#ffffff" : cell.faint ? Theme.faint : Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: popup.narrow ? 15 : 13
            font.weight: cell.selected ? Font.DemiBold : Font.Normal
        }
        background: Rectangle {
            radius: 8
            color: cell.selected ? Theme.accent : cell.hovered ? Theme.surfaceRaised : "transparent"
            border.width: cell.ring && !cell.selected || cell.visualFocus ? 1 : 0
            border.color: Theme.accentBright
        }
    }

    component StepButton: T.AbstractButton {
        id: step
        property string iconName: "chevron"
        property real iconRotation: 0
        implicitWidth: 30
        implicitHeight: 30
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: step.clicked()
        contentItem: Item {
            Icon {
                anchors.centerIn: parent
                name: step.iconName
                size: 15
                rotation: step.iconRotation
                color: step.hovered ? Theme.text : Theme.muted
            }
        }
        background: Rectangle {
            radius: 8
            color: step.hovered ? Theme.surfaceRaised : "transparent"
            border.width: step.visualFocus ? 1 : 0
            border.color: Theme.accentBright
        }
    }

    component Caption: Text {
        color: Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.Medium
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    contentItem: Column {
        spacing: 8

        // The month grid.
        Column {
            visible: rules.stage === "date"
            width: parent.width
            spacing: 6
            Item {
                width: parent.width
                height: 30
                StepButton {
                    objectName: "pickerPreviousMonth"
                    text: "上个月"
                    iconRotation: 180
                    onClicked: rules.showMonth(-1)
                }
                Text {
                    objectName: "pickerMonthTitle"
                    anchors.centerIn: parent
                    text: rules.monthTitle
                    color: Theme.text
                    font.family: Theme.headingFontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                StepButton {
                    objectName: "pickerNextMonth"
                    anchors.right: parent.right
                    text: "下个月"
                    onClicked: rules.showMonth(1)
                }
            }
            Grid {
                columns: 7
                columnSpacing: 4
                rowSpacing: 2
                Repeater {
                    model: rules.weekdays
                    Text {
                        required property string modelData
                        width: 36
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData
                        color: Theme.faint
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        Accessible.ignored: true
                    }
                }
                Repeater {
                    model: rules.days
                    Cell {
                        required property int index
                        required property string dayKey
                        required property int dayNumber
                        required property string dayName
                        required property bool inMonth
                        required property bool isToday
                        required selected
                        objectName: "pickerDay" + index
                        text: String(dayNumber)
                        Accessible.name: dayName
                        faint: !inMonth
                        ring: isToday
                        onClicked: {
                            rules.pickDay(index)
                            popup.after()
                        }
                    }
                }
            }
        }

        // Hours and minutes.
        Column {
            visible: rules.stage === "time"
            width: parent.width
            spacing: 6
            Item {
                visible: popup.kind === "datetime-local"
                width: parent.width
                height: 30
                StepButton {
                    objectName: "pickerBackToDates"
                    text: "返回日期"
                    iconRotation: 180
                    onClicked: rules.showDates()
                }
                Text {
                    anchors.centerIn: parent
                    text: rules.dayLabel
                    color: Theme.text
                    font.family: Theme.headingFontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }
            Caption { text: "时" }
            Grid {
                columns: 6
                columnSpacing: 4
                rowSpacing: 2
                Repeater {
                    model: rules.hours
                    Cell {
                        required property int modelData
                        implicitWidth: 42
                        objectName: "pickerHour" + modelData
                        text: (modelData < 10 ? "0" : "") + modelData
                        Accessible.name: text + "时"
                        selected: rules.hour === modelData
                        onClicked: {
                            rules.pickHour(modelData)
                            popup.after()
                        }
                    }
                }
            }
            Caption { text: "分" }
            Grid {
                columns: 6
                columnSpacing: 4
                rowSpacing: 2
                Repeater {
                    model: rules.minutes
                    Cell {
                        required property int modelData
                        implicitWidth: 42
                        objectName: "pickerMinute" + modelData
                        text: (modelData < 10 ? "0" : "") + modelData
                        Accessible.name: text + "分"
                        selected: rules.minute === modelData
                        onClicked: {
                            rules.pickMinute(modelData)
                            popup.after()
                        }
                    }
                }
            }
        }
    }

    background: Rectangle {
        radius: 12
        color: Theme.surfaceSolid
        border.width: 1
        border.color: Theme.lineStrong
    }
}
