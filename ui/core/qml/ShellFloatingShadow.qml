import QtQuick
import Qt5Compat.GraphicalEffects
import Lunobe.Core

// The shadow under the in-page floating card (its layer effect).
DropShadow {
    horizontalOffset: Theme.shadow.x
    verticalOffset: Theme.shadow.y
    radius: Math.min(Theme.shadow.blur / 2, 32)
    samples: 2 * radius + 1
    color: Theme.shadow.color
    transparentBorder: true
}
