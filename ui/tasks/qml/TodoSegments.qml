import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// A two-way (or more) switch: one pill per option, the current one filled.
Rectangle {
    id: segments
    property var options: []  // [{value, label}]
    property string current
    property bool touch: false
    property real segmentWidth: touch ? 76 : 60
    signal picked(string value)

    implicitWidth: row.implicitWidth + 6
    implicitHeight: (touch ? 40 : 30) + 6
    radius: touch ? 13 : 11
    color: Theme.bg
    border.width: 1
    border.color: Theme.line

    Row {
        id: row
        anchors.centerIn: parent
        Repeater {
            model: segments.options
            delegate: T.AbstractButton {
                id: segment
                required property var modelData
                readonly property bool active: segments.current === modelData.value
                width: Math.max(segments.segmentWidth, label.implicitWidth + 24)
                height: segments.touch ? 40 : 30
                text: modelData.label
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                checkable: false
                Accessible.role: Accessible.RadioButton
                Accessible.name: text
                Accessible.checkable: true
                Accessible.checked: active
                Accessible.onPressAction: if (segment.enabled) segment.clicked()
                onClicked: segments.picked(modelData.value)
                contentItem: Text {
                    id: label
                    text: segment.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: segment.active ? "#ffffff" : segment.hovered ? Theme.text : Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: segments.touch ? 14 : 12
                    font.weight: segment.active ? Font.DemiBold : Font.Normal
                }
                background: Rectangle {
                    radius: segments.radius - 3
                    visible: segment.active || segment.visualFocus
                    gradient: segment.active ? fillGradient : null
                    color: segment.active ? Theme.accent : "transparent"
                    border.width: segment.visualFocus ? 2 : 0
                    border.color: Theme.accentBright
                    Gradient {
                        id: fillGradient
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.accent }
                        GradientStop { position: 1; color: Qt.tint(Theme.accent, Qt.rgba(Theme.accentBright.r, Theme.accentBright.g, Theme.accentBright.b, 0.5)) }
                    }
                }
            }
        }
    }
}
