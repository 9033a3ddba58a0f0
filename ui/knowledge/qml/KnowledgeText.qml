import QtQuick

// A text of the notes and diary pages, read out as static text.
Text {
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
