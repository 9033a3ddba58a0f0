import QtQuick
import Qt5Compat.GraphicalEffects

// A blur of what lies behind this item: `source` is the scene under it (it
// must not contain this item), `region` this item's rectangle in the
// source's coordinates.
Item {
    id: backdrop
    property Item source
    property rect region: Qt.rect(0, 0, width, height)
    property real radius: 22

    ShaderEffectSource {
        id: capture
        anchors.fill: parent
        sourceItem: backdrop.source
        sourceRect: backdrop.region
        live: true
        hideSource: false
        visible: false
    }
    FastBlur {
        anchors.fill: parent
        source: capture
        radius: backdrop.radius
        cached: true
    }
}
