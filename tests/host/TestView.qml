import QtQuick

// A window's scene in the host tests: it only holds what the host hands over.
Item {
    property var root
    property var bridge
    property string windowLabel
}
