import QtQuick
import Lunobe.Core

// One named line icon on a 24-unit canvas, scaled to `size`. QML has no
// inherited text colour, so callers set `color` (default: the theme's text).
// Painted into a small texture: a shape with a multisampled layer would cost
// an offscreen pass per icon.
Item {
    id: icon

    property string name
    property real size: 19
    property color color: Theme.text

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    IconPainter {
        width: icon.size
        height: icon.size
        name: icon.name
        color: icon.color
    }
}
