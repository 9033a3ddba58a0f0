import QtQuick
import Lunobe.Core

// A one-line label of the shell (see ShellLabel), read out as static text.
ShellLabel {
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
