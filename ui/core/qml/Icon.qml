import QtQuick
import QtQuick.Shapes
import Lunobe.Core

// One named line icon on a 24-unit canvas, scaled to `size`. QML has no
// inherited text colour, so callers set `color` (default: the theme's text).
Item {
    id: icon

    property string name
    property real size: 19
    property color color: Theme.text
    // Multisampled layer so the triangulated strokes stay smooth on the GPU.
    property bool multisample: true

    readonly property string strokePath: Icons.strokes(name)
    readonly property string fillPath: Icons.fill(name)

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    layer.enabled: multisample && strokePath !== ""
    layer.samples: 4
    layer.smooth: true

    Shape {
        width: 24
        height: 24
        scale: icon.size / 24
        transformOrigin: Item.TopLeft
        visible: icon.strokePath !== ""

        ShapePath {
            strokeColor: icon.color
            strokeWidth: 1.7
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: icon.strokePath }
        }
        ShapePath {
            strokeColor: "transparent"
            strokeWidth: -1
            fillColor: icon.fillPath !== "" ? icon.color : "transparent"
            PathSvg { path: icon.fillPath }
        }
    }
}
