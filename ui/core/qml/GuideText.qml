import QtQuick

// A text of the guide, read out as static text.
Text {
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
