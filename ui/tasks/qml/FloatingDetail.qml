import QtQuick
import QtQuick.Templates as T
import Lunobe.Core
import Lunobe.Tasks

// The details of one to-do, floating over the card's list: title,
// description, facts and the completion button. It scrolls when taller than
// the room it has.
Rectangle {
    id: detail
    required property FloatingWidget widget

    function tint(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }

    radius: 14
    color: Qt.rgba(Theme.floatPanelB.r, Theme.floatPanelB.g, Theme.floatPanelB.b, 0.97)
    border.width: 1
    border.color: tint(Theme.floatText, 0.14)
    implicitHeight: Math.max(widget.detailMinHeight, body.implicitHeight + 24)

    // Presses do not fall through to the list below.
    MouseArea { anchors.fill: parent }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.margins: 12
        contentWidth: width
        contentHeight: body.implicitHeight
        clip: true
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            width: flick.width
            spacing: 8

            Item {
                width: parent.width
                height: 26
                FloatingLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "待办详情"
                    color: detail.tint(Theme.floatText, 0.55)
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.floatingLabel
                    font.weight: Font.DemiBold
                    font.letterSpacing: 1
                }
                FloatingButton {
                    objectName: "floatingDetailClose"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "close"
                    tip: "关闭详情"
                    onClicked: detail.widget.closeDetail()
                }
            }
            FloatingLabel {
                width: parent.width
                text: detail.widget.detailTitle
                wrapMode: Text.Wrap
                color: Theme.floatText
                font.family: Theme.headingFontFamily
                font.pixelSize: Theme.floatingTask + 3
                font.weight: Font.DemiBold
            }
            FloatingLabel {
                width: parent.width
                text: detail.widget.detailDescription
                wrapMode: Text.Wrap
                color: detail.tint(Theme.floatText, 0.6)
                font.family: Theme.fontFamily
                font.pixelSize: Theme.floatingTask
                lineHeight: 1.25
            }
            Rectangle {
                width: parent.width
                height: facts.implicitHeight + 16
                radius: 10
                color: detail.tint(Theme.floatText, 0.05)
                Column {
                    id: facts
                    x: 10
                    y: 8
                    width: parent.width - 20
                    spacing: 4
                    Repeater {
                        model: detail.widget.detailFacts
                        delegate: Text {
                            required property string modelData
                            width: parent ? parent.width : 0
                            text: modelData
                            wrapMode: Text.Wrap
                            color: Qt.rgba(Theme.floatText.r, Theme.floatText.g, Theme.floatText.b, 0.72)
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.floatingMeta + 1
                        }
                    }
                    FloatingLabel {
                        width: facts.width
                        text: detail.widget.detailCompletedText
                        color: detail.tint(Theme.floatText, 0.5)
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.floatingMeta + 1
                    }
                }
            }
            T.AbstractButton {
                id: action
                Accessible.onPressAction: action.clicked()
                objectName: "floatingDetailAction"
                width: parent.width
                implicitHeight: 34
                hoverEnabled: true
                focusPolicy: Qt.TabFocus
                Accessible.role: Accessible.Button
                Accessible.name: detail.widget.detailActionLabel
                onClicked: detail.widget.toggleSelectedCompleted()
                background: Rectangle {
                    radius: 10
                    color: Theme.floatControl
                    opacity: action.down ? 0.8 : action.hovered ? 0.92 : 1
                }
                contentItem: Text {
                    text: detail.widget.detailActionLabel
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.floatControlText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.floatingTask
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
