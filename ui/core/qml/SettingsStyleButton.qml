import QtQuick
import QtQuick.Templates as T
import Lunobe.Core

// One visual style: its preview, name and note. The current one is framed
// in the accent colour with a soft ring. Stacked, the preview sits at the left.
T.RadioButton {
    id: button
    property string note
    property color previewBackground
    property color previewBlock
    property color previewHighlight
    property bool previewGrid: false
    property bool current: false
    // Stacked in one column, the button is wide: the preview goes to its left.
    readonly property bool narrow: width > 400

    implicitHeight: narrow ? 76 : 146
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: 10
    // The state is the model's.
    // A press (or the accessible toggle) asks; the shown state is the model's.
    signal chosen()
    autoExclusive: false
    checked: current
    onClicked: button.chosen()
    // A click checks the button itself; the model's state is put back.
    onToggled: checked = Qt.binding(function() { return button.current })
    Accessible.onPressAction: button.chosen()
    Accessible.onToggleAction: button.chosen()
    Accessible.name: text
    Accessible.description: note

    background: Rectangle {
        radius: Math.max(8, Theme.radius - 4)
        color: button.hovered ? Theme.surfaceRaised : Theme.surfaceSolid
        border.width: button.current ? 2 : 1
        border.color: button.current ? Theme.accent : (button.hovered ? Theme.lineStrong : Theme.line)
        Rectangle {
            anchors.fill: parent
            anchors.margins: -4
            radius: parent.radius + 4
            color: "transparent"
            border.width: 3
            border.color: Theme.accentSoft
            visible: button.current || button.visualFocus
        }
    }

    indicator: null
    contentItem: Item {
        SettingsStylePreview {
            id: picture
            width: button.narrow ? 96 : parent.width
            height: button.narrow ? parent.height : 80
            background: button.previewBackground
            block: button.previewBlock
            highlight: button.previewHighlight
            grid: button.previewGrid
        }
        Column {
            x: button.narrow ? picture.width + 14 : 0
            y: button.narrow ? (parent.height - height) / 2 : picture.height + 10
            width: parent.width - x
            spacing: 3
            Text {
                width: parent.width
                text: button.text
                color: Theme.text
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.Bold
                Accessible.ignored: true
            }
            Text {
                width: parent.width
                text: button.note
                color: Theme.muted
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 11
                Accessible.ignored: true
            }
        }
    }
}
