import QtQuick
import Lunobe.Core

// A card of the canvas pages: the surface with a hairline and the theme's radius.
Rectangle {
    radius: Theme.radius
    color: Theme.surface
    border.width: 1
    border.color: Theme.line
}
