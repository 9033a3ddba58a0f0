import QtQuick
import Lunobe.Core

// A short text whose digits all take the width of the widest digit, so
// figures that count or tick do not shift sideways.
Row {
    id: figures
    property string text
    property color color: Theme.text
    property real pixelSize: 14
    property int weight: Font.DemiBold
    property string family: Theme.fontFamily
    property real letterSpacing: 0

    readonly property real digitWidth: {
        let w = 0
        for (let d = 0; d < 10; ++d)
            w = Math.max(w, metrics.advanceWidth(String(d)))
        return Math.ceil(w)
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    FontMetrics {
        id: metrics
        font.family: figures.family
        font.pixelSize: figures.pixelSize
        font.weight: figures.weight
    }

    // One cell per character, kept while the text keeps its length: a tick
    // changes the text of the cells whose digit changed, nothing else.
    Repeater {
        model: figures.text.length
        delegate: Text {
            required property int index
            readonly property string character: figures.text.charAt(index)
            width: character >= "0" && character <= "9" ? figures.digitWidth + figures.letterSpacing : implicitWidth
            horizontalAlignment: Text.AlignHCenter
            text: character
            color: figures.color
            font.family: figures.family
            font.pixelSize: figures.pixelSize
            font.weight: figures.weight
            font.letterSpacing: figures.letterSpacing
            Accessible.ignored: true
        }
    }
}
