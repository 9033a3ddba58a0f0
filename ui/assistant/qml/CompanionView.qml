import QtQuick
import Qt5Compat.GraphicalEffects
import Lunobe.Core
import Lunobe.Assistant

// The desktop companion: the character on a transparent window, and the card
// beside it while it is open. A click on the character opens or closes the
// card, a press that moves 7 px drags the window. Only what is drawn takes
// the pointer (the window's shape follows the picture and the card).
Item {
    id: view
    required property CompanionRoot root
    required property HostBridge bridge
    required property string windowLabel

    readonly property string themeMode: root.themeMode
    readonly property string themeStyle: root.themeStyle
    function applyTheme() {
        Theme.apply(themeMode, themeStyle)
    }
    onThemeModeChanged: applyTheme()
    onThemeStyleChanged: applyTheme()
    Component.onCompleted: applyTheme()

    // On screen: the window is shown and not minimised.
    readonly property bool seen: Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized
    readonly property bool expanded: root.expanded

    CompanionMotion {
        id: motion
        mood: view.root.mood
        running: view.seen
    }

    // The character: the whole window while compact, the lower left corner
    // while the card is open.
    Item {
        id: character
        objectName: "companionCharacter"
        x: 0
        width: view.expanded ? 170 : view.width
        height: view.expanded ? 245 : view.height
        y: view.height - height

        Accessible.role: Accessible.Button
        Accessible.name: view.root.characterName
        Accessible.description: view.root.characterToolTip
        Accessible.onPressAction: view.root.toggleCard()

        // The aura: a soft ellipse of the accent colour, breathing.
        RadialGradient {
            id: aura
            objectName: "companionAura"
            readonly property real blur: 27
            x: character.width * 0.23 - blur
            width: character.width * 0.54 + 2 * blur
            height: character.height * 0.36 + 2 * blur
            y: character.height * (1 - 0.09 - 0.36) - blur
            horizontalRadius: width / 2
            verticalRadius: height / 2
            opacity: motion.auraOpacity
            scale: motion.auraScale
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.accent }
                GradientStop { position: 0.45; color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.55) }
                GradientStop { position: 1.0; color: "transparent" }
            }
        }

        // The ground shadow.
        RadialGradient {
            id: ground
            objectName: "companionGround"
            x: character.width * 0.27 - 8
            width: character.width * 0.46 + 16
            height: 7 + 16
            y: character.height * 0.97 - 7 - 8
            horizontalRadius: width / 2
            verticalRadius: height / 2
            gradient: Gradient {
                GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.42) }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.2) }
                GradientStop { position: 1.0; color: "transparent" }
            }
        }

        // The picture, 97 % of the button, 3 px above its bottom, moved by the mood.
        Item {
            id: pictureBox
            width: character.width * 0.97
            height: character.height * 0.97
            x: (character.width - width) / 2
            y: character.height - 3 - height
            transform: [
                Scale {
                    origin.x: pictureBox.width / 2
                    origin.y: pictureBox.height * 0.88
                    xScale: motion.scale
                    yScale: motion.scale
                },
                Rotation {
                    origin.x: pictureBox.width / 2
                    origin.y: pictureBox.height * 0.88
                    angle: motion.angle
                },
                Translate { y: -motion.lift }
            ]
            DropShadow {
                anchors.fill: picture
                source: picture
                radius: 8
                samples: 17
                verticalOffset: 4
                color: Qt.rgba(0, 0, 0, 0.32)
            }
            Image {
                id: picture
                objectName: "companionPicture"
                anchors.fill: parent
                source: "qrc:/companions/vonta-chibi-human-v1.png"
                sourceSize.height: Math.ceil(pictureBox.height * Screen.devicePixelRatio)
                fillMode: Image.PreserveAspectFit
                verticalAlignment: Image.AlignBottom
                smooth: true
                mipmap: true
                Accessible.role: Accessible.Graphic
                Accessible.name: view.root.companionName
            }
        }

        // The emote: a small bubble near the top right, fading in.
        CompanionFrame {
            id: emote
            objectName: "companionEmote"
            visible: view.root.emote !== ""
            height: 29
            width: Math.max(29, emoteText.implicitWidth + 20)
            x: character.width * 0.92 - width
            y: character.height * 0.12
            radius: 14
            lowerLeftRadius: 2
            color: Qt.rgba(Theme.surfaceSolid.r, Theme.surfaceSolid.g, Theme.surfaceSolid.b, 0.94)
            borderColor: Theme.lineStrong
            onVisibleChanged: if (visible) fadeIn.restart()
            Text {
                id: emoteText
                anchors.centerIn: parent
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: view.root.emote
                color: Theme.accentBright
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.Bold
            }
            OpacityAnimator {
                id: fadeIn
                target: emote
                from: 0
                to: 1
                duration: 250
            }
        }

        MouseArea {
            id: press
            objectName: "companionPress"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
            onPressed: (mouse) => {
                const p = mapToGlobal(mouse.x, mouse.y)
                view.root.pointerDown(p.x, p.y)
            }
            onPositionChanged: (mouse) => {
                if (!pressed)
                    return
                const p = mapToGlobal(mouse.x, mouse.y)
                view.root.pointerMove(p.x, p.y)
            }
            onReleased: view.root.pointerUp()
            onCanceled: view.root.pointerCancel()
        }
        ShellToolTip {
            visible: press.containsMouse && !press.pressed
            text: view.root.characterToolTip
        }
    }

    CompanionCard {
        id: card
        objectName: "companionCard"
        root: view.root
        visible: view.expanded
        width: 300
        x: view.width - 9 - width
        y: 10
    }

    // Only what is drawn takes the pointer.
    CompanionShape {
        objectName: "companionShape"
        picture: ":/companions/vonta-chibi-human-v1.png"
        pictureBox: Qt.rect(character.x + pictureBox.x, character.y + pictureBox.y, pictureBox.width, pictureBox.height)
        ellipses: [Qt.rect(character.x + aura.x, character.y + aura.y, aura.width, aura.height),
                   Qt.rect(character.x + ground.x, character.y + ground.y, ground.width, ground.height)]
        areas: view.expanded
               ? [Qt.rect(character.x + emote.x, character.y + emote.y, emote.width, emote.height),
                  Qt.rect(card.x - 8, card.y, card.width + 8, card.height)]
               : [Qt.rect(character.x + emote.x, character.y + emote.y, emote.width, emote.height)]
    }
}
