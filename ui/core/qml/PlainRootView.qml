import QtQuick

// Stand-in for a small window's view until its feature provides one.
Item {
    id: view
    property var root
    property var bridge
    property string windowLabel
}
