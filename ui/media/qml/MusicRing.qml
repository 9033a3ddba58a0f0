import QtQuick

// One breathing ring of the ambience field, centred in its parent; ring i
// is larger and breathes 0.7 s after the one before it (2.8 s a breath).
Rectangle {
    id: ring
    property real t: 0
    property int index: 0
    property real base: 200
    property color tone: "white"
    readonly property real swing: 0.5 - 0.5 * Math.cos(2 * Math.PI * (t - index * 0.7) / 2.8)

    anchors.centerIn: parent
    width: base * (1 + index * 0.2)
    height: width
    radius: width / 2
    color: "transparent"
    border.width: 1
    border.color: Qt.rgba(ring.tone.r, ring.tone.g, ring.tone.b, 0.18 + 0.22 * swing)
    scale: 0.96 + 0.06 * swing
}
