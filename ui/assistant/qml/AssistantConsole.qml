import QtQuick
import QtQuick.Controls.Basic
import Lunobe.Core
import Lunobe.Assistant

// The console: the header with the clear button, the conversation, the input
// row with the voice and send buttons, and the footer.
Rectangle {
    id: console_
    required property AssistantPage page
    property bool live: true

    radius: Theme.radius
    color: Theme.surface
    border.width: 1
    border.color: Theme.line
    clip: true

    // Header, 68 px.
    Item {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 16
        height: 68
        Column {
            anchors.left: parent.left
            anchors.right: clearButton.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: "CONVERSATION"
                color: Theme.faint
                font.family: Theme.fontFamily
                font.pixelSize: 9
                font.weight: Font.Bold
                font.letterSpacing: 1.8
            }
            Text {
                objectName: "assistantConversationTitle"
                width: parent.width
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
                text: console_.page.conversationTitle
                color: Theme.text
                font.family: Theme.headingFontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
        }
        AssistantIconButton {
            id: clearButton
            objectName: "assistantClearButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            height: 34
            iconName: "trash"
            iconSize: 16
            tip: "清空对话"
            onClicked: console_.page.clearConversation()
        }
        Rectangle {
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.rightMargin: -16
            anchors.leftMargin: -20
            height: 1
            color: Theme.line
        }
    }

    // The messages; only those on screen are built.
    ListView {
        id: messages
        objectName: "assistantMessages"
        anchors.top: header.bottom
        anchors.bottom: inputRow.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        topMargin: 14
        bottomMargin: 14
        clip: true
        spacing: 14
        boundsBehavior: Flickable.StopAtBounds
        model: console_.page.messages
        Accessible.role: Accessible.List
        Accessible.name: console_.page.conversationTitle
        // A new message brings the list to its end, and keeps it there while
        // the new rows get their heights; scrolling back up lets go of it.
        property bool followEnd: true
        function toEnd() {
            positionViewAtEnd()
            contentY = Math.max(originY - topMargin, originY + contentHeight + bottomMargin - height)
        }
        onCountChanged: {
            followEnd = true
            toEnd()
        }
        onContentHeightChanged: if (followEnd) toEnd()
        onHeightChanged: if (followEnd) toEnd()
        onMovementEnded: followEnd = atYEnd

        delegate: Item {
            id: row
            required property string speaker
            required property string text
            required property bool mine
            readonly property real listWidth: ListView.view ? ListView.view.width : 0
            width: listWidth
            height: column.implicitHeight
            Accessible.role: Accessible.ListItem
            Accessible.name: row.text
            Column {
                id: column
                width: Math.min(row.listWidth * 0.86, Math.max(speakerText.implicitWidth, bubbleText.implicitWidth + 26))
                anchors.right: row.mine ? parent.right : undefined
                anchors.left: row.mine ? undefined : parent.left
                spacing: 5
                Text {
                    id: speakerText
                    anchors.right: row.mine ? parent.right : undefined
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: row.speaker
                    color: Theme.faint
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                }
                Rectangle {
                    width: parent.width
                    height: bubbleText.implicitHeight + 18
                    radius: 14
                    color: row.mine ? Theme.accent : Theme.surfaceRaised
                    border.width: row.mine ? 0 : 1
                    border.color: Theme.line
                    Text {
                        id: bubbleText
                        objectName: "assistantMessageText"
                        x: 13
                        y: 9
                        width: parent.width - 26
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: row.text
                        color: row.mine ? "#ffffff" : Theme.text
                        lineHeight: 1.35
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                }
            }
        }
    }

    // Input row, 58 px.
    Item {
        id: inputRow
        anchors.bottom: footer.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        height: 58
        Rectangle {
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: -14
            anchors.rightMargin: -14
            height: 1
            color: Theme.line
        }
        TextField {
            id: field
            objectName: "assistantInput"
            anchors.left: parent.left
            anchors.right: voiceButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            height: 38
            leftPadding: 13
            rightPadding: 13
            verticalAlignment: TextInput.AlignVCenter
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.text
            selectionColor: Theme.accent
            selectedTextColor: "#ffffff"
            placeholderTextColor: Theme.faint
            placeholderText: console_.page.inputPlaceholder
            Accessible.name: console_.page.inputPlaceholder
            text: console_.page.input
            onTextEdited: console_.page.input = text
            onAccepted: {
                console_.page.input = text
                console_.page.send()
            }
            background: Rectangle {
                radius: 11
                color: Theme.surfaceSolid
                border.width: field.activeFocus ? 1.5 : 1
                border.color: field.activeFocus ? Theme.accent : Theme.line
            }
        }
        AssistantIconButton {
            id: voiceButton
            objectName: "assistantVoiceButton"
            anchors.right: sendButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            iconName: "volume"
            tip: "语音输入"
            alert: console_.page.listening
            live: console_.live
            onClicked: console_.page.voice()
        }
        AssistantIconButton {
            id: sendButton
            objectName: "assistantSendButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            iconName: "chevron"
            tip: "发送"
            primary: true
            onClicked: {
                console_.page.input = field.text
                console_.page.send()
            }
        }
    }

    // Footer, 32 px.
    Item {
        id: footer
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 32
        Text {
            anchors.centerIn: parent
            width: parent.width - 24
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: "语音与摄像头仅在你主动点击时启用 · 画面与手势识别都留在本机"
            color: Theme.faint
            font.family: Theme.fontFamily
            font.pixelSize: 9
        }
    }
}
