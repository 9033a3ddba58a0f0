import QtQuick
import Lunobe.Core

// The small letter-spaced upper-case caption over a heading.
Text {
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    color: Theme.faint
    font.family: Theme.fontFamily
    font.pixelSize: 9
    font.weight: Font.Bold
    font.letterSpacing: 1.8
}
