import QtQuick
import QtQuick.Layouts
import Lunobe.Core

// The copy of one guide step: caption, title, text, the name field on the
// first step, and the three points.
ColumnLayout {
    id: copy
    required property GuideModel guide
    spacing: 14
    GuideText {
        objectName: "guideCaption"
        Layout.fillWidth: true
        text: copy.guide.caption
        color: Theme.accentBright
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.Bold
        font.letterSpacing: 2
    }
    GuideText {
        objectName: "guideTitle"
        Layout.fillWidth: true
        text: copy.guide.title
        color: Theme.text
        wrapMode: Text.Wrap
        font.family: Theme.headingFontFamily
        font.pixelSize: copy.guide.titleSize
        font.weight: Font.Bold
        lineHeight: 1.12
    }
    GuideText {
        objectName: "guideText"
        Layout.fillWidth: true
        text: copy.guide.text
        color: Theme.muted
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 13
        lineHeight: 1.55
    }

    // Step 1: the name.
    ColumnLayout {
        objectName: "guideNameBlock"
        visible: copy.guide.nameStep
        Layout.fillWidth: true
        spacing: 8
        GuideText {
            Layout.fillWidth: true
            text: "你希望每天打开它时，看见什么名字？"
            color: Theme.text
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            SettingsTextField {
                id: nameField
                objectName: "guideNameField"
                Layout.fillWidth: true
                name: "你希望每天打开它时，看见什么名字？"
                placeholderText: "例如：Lunobe、我的宇宙、灵感房间"
                maximumLength: copy.guide.nameMax
                text: copy.guide.typedName
                onTextEdited: copy.guide.typedName = text
                onAccepted: copy.guide.primary()
                Component.onCompleted: if (copy.guide.nameStep) forceActiveFocus()
            }
            Rectangle {
                objectName: "guideBadge"
                Layout.preferredWidth: 39
                Layout.preferredHeight: 39
                radius: 12
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.accent }
                    GradientStop { position: 1; color: "#403573" }
                }
                Accessible.role: Accessible.StaticText
                Accessible.name: badgeText.text
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: copy.guide.badgeLetter
                    color: "#ffffff"
                    font.family: Theme.headingFontFamily
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
            }
        }
        GuideText {
            objectName: "guidePreview"
            Layout.fillWidth: true
            text: copy.guide.previewText
            color: Theme.faint
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 10
        Repeater {
            model: copy.guide.points
            RowLayout {
                id: point
                required property var modelData
                Layout.fillWidth: true
                spacing: 11
                Rectangle {
                    Layout.preferredWidth: 28
                    Layout.preferredHeight: 28
                    radius: 9
                    color: Theme.accentSoft
                    Accessible.ignored: true
                    Icon {
                        anchors.centerIn: parent
                        name: point.modelData.icon
                        size: 15
                        color: Theme.accentBright
                    }
                }
                GuideText {
                    Layout.fillWidth: true
                    text: point.modelData.text
                    color: Theme.text
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }
    }
}
