import QtQuick
import Lunobe.Core

// A one-line painted label (see PaintedLabel), read out as static text.
PaintedLabel {
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
