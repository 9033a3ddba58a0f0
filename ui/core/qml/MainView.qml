import QtQuick

// The main root's view: the whole shell in `main`, only the floating widget in `floating`.
Item {
    id: view
    property var root
    property var bridge
    property string windowLabel: "main"

    Rectangle {
        anchors.fill: parent
        color: view.windowLabel === "floating" ? "transparent" : "#0b0c11"
        Text {
            anchors.centerIn: parent
            color: "#f3f3f7"
            text: view.windowLabel
        }
    }
}
