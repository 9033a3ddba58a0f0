import QtQuick
import QtQuick.Layouts
import Lunobe.Core

// One card of the settings page: a 37 px badge with the card's icon in the
// accent colour, the title and a one-line explanation, then the content.
Rectangle {
    id: card
    property string iconName
    property string title
    property string explanation
    default property alias content: body.data

    implicitHeight: column.implicitHeight + 2 * 22
    radius: Theme.radius
    color: Theme.surface
    border.width: 1
    border.color: Theme.line
    Accessible.role: Accessible.Grouping
    Accessible.name: title

    ColumnLayout {
        id: column
        x: 22
        y: 22
        width: parent.width - 44
        spacing: 18

        RowLayout {
            Layout.fillWidth: true
            spacing: 13
            Rectangle {
                Layout.preferredWidth: 37
                Layout.preferredHeight: 37
                Layout.alignment: Qt.AlignTop
                radius: 12
                color: Theme.accentSoft
                border.width: 1
                border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.28)
                Icon {
                    anchors.centerIn: parent
                    name: card.iconName
                    size: 18
                    color: Theme.accentBright
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                Text {
                    Layout.fillWidth: true
                    text: card.title
                    color: Theme.text
                    font.family: Theme.headingFontFamily
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    Layout.fillWidth: true
                    text: card.explanation
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 14
        }
    }
}
