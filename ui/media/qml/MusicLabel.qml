import QtQuick

// A text of the music views that the accessibility interface reads.
Text {
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
