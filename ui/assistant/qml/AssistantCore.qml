import QtQuick
import QtQuick.Controls.Basic
import Qt5Compat.GraphicalEffects
import Lunobe.Core
import Lunobe.Assistant

// The assistant's core: the identity row, the orb stage, the quick actions
// and the camera's error line.
Rectangle {
    id: core
    required property AssistantPage page
    property bool narrow: false
    // The page is seen: its animations may run.
    property bool live: true

    radius: Theme.radius
    color: Theme.surface
    border.width: 1
    border.color: Theme.line
    clip: true

    component Caption: Text {
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        color: Theme.faint
        font.family: Theme.fontFamily
        font.pixelSize: 9
        font.weight: Font.Bold
        font.letterSpacing: 1.8
    }

    // Identity row.
    Item {
        id: identity
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 24
        height: 62

        Column {
            anchors.left: parent.left
            anchors.right: badges.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Caption {
                text: "LOCAL INTELLIGENCE / PROTOTYPE"
            }
            TextField {
                id: nameField
                objectName: "assistantNameField"
                width: Math.min(parent.width, 420)
                padding: 0
                leftPadding: 0
                background: null
                font.family: Theme.headingFontFamily
                font.pixelSize: 26
                font.weight: Font.DemiBold
                color: Theme.text
                selectionColor: Theme.accent
                selectedTextColor: "#ffffff"
                maximumLength: 16
                Accessible.name: "助手名称"
                text: core.page.assistantName
                onTextEdited: {
                    const shown = core.page.editName(text)
                    if (shown !== text)
                        text = shown
                }
                onEditingFinished: text = core.page.finishName(text)
                // Follows the stored name while it is not being edited.
                Connections {
                    target: core.page
                    function onNameChanged() {
                        if (!nameField.activeFocus)
                            nameField.text = core.page.assistantName
                    }
                }
            }
        }

        Row {
            id: badges
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Rectangle {
                objectName: "assistantBadge"
                anchors.verticalCenter: parent.verticalCenter
                height: 28
                width: badgeRow.implicitWidth + 24
                radius: 14
                color: Theme.accentSoft
                border.width: 1
                border.color: Theme.line
                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 7
                    Item {
                        width: 7
                        height: 7
                        anchors.verticalCenter: parent.verticalCenter
                        RectangularGlow {
                            anchors.fill: parent
                            glowRadius: 5
                            spread: 0.2
                            cornerRadius: 3.5 + glowRadius
                            color: Qt.rgba(Theme.mint.r, Theme.mint.g, Theme.mint.b, 0.6)
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 3.5
                            color: Theme.mint
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: "本地原型"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                    }
                }
            }
            AssistantIconButton {
                objectName: "assistantFullScreenButton"
                anchors.verticalCenter: parent.verticalCenter
                iconName: core.page.fullScreenIcon
                tip: core.page.fullScreenToolTip
                onClicked: core.page.toggleFullScreen()
            }
        }
    }

    // Orb stage, centred in the room between the identity row and the actions.
    Item {
        id: stageRoom
        anchors.top: identity.bottom
        anchors.bottom: actions.top
        anchors.left: parent.left
        anchors.right: parent.right
        AssistantOrb {
            id: orb
            anchors.centerIn: parent
            size: core.narrow ? 220 : 290
            scale: Math.min(1, stageRoom.height / implicitHeight)
            coreState: core.page.coreState
            waveMoving: core.page.waveMoving
            caption: core.page.statusCaption
            live: core.live
        }
    }

    // Quick actions and the lines under them.
    Column {
        id: actions
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        spacing: 10

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            AssistantAction {
                objectName: "assistantFocusAction"
                primary: true
                iconName: core.page.focusIcon
                text: core.page.focusLabel
                onClicked: core.page.toggleFocus()
            }
            AssistantAction {
                objectName: "assistantOverviewAction"
                iconName: "check"
                text: "今日概览"
                onClicked: core.page.overview()
            }
            AssistantAction {
                objectName: "assistantVisionAction"
                iconName: "fullscreen"
                text: "视觉界面"
                onClicked: core.page.openVision()
            }
        }
        Text {
            objectName: "assistantCameraError"
            visible: text !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: core.page.camera.cameraError
            color: Theme.danger
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        Text {
            objectName: "assistantSpeechNotice"
            visible: text !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: core.page.speechNotice
            color: Theme.muted
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
    }
}
