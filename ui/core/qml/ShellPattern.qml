import QtQuick
import Lunobe.Core

// The page pattern over the background: dots or grid lines in the theme's
// pattern colour, in 25 px cells, at 70 % opacity.
ShellPatternPainter {
    kind: Theme.patternKind
    color: Theme.patternColor
    cell: Theme.patternCell
    lineWidth: Theme.patternLineWidth
    opacity: Theme.patternOpacity
    Accessible.ignored: true
}
