import QtQuick

// A text of the floating card that the accessibility interface reads.
Text {
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
