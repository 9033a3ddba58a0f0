import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Lunobe.Core

// The first-run guide: a modal card over the window with its five steps.
// Every text and every step change comes from the guide model.
Item {
    id: view
    required property GuideModel guide

    readonly property bool narrow: guide.narrow
    readonly property bool shown: opacity > 0

    Binding {
        target: view.guide
        property: "windowWidth"
        value: view.width
    }
    Binding {
        target: view.guide
        property: "windowHeight"
        value: view.height
    }

    // Fades in with the card rising into place.
    opacity: 0
    Component.onCompleted: appear.start()
    ParallelAnimation {
        id: appear
        NumberAnimation { target: view; property: "opacity"; from: 0; to: 1; duration: 350; easing.type: Easing.OutCubic }
        NumberAnimation { target: rise; property: "y"; from: 18; to: 0; duration: 450; easing.type: Easing.OutCubic }
        NumberAnimation { target: card; property: "scale"; from: 0.985; to: 1; duration: 450; easing.type: Easing.OutCubic }
    }

    Rectangle {
        objectName: "guideBackdrop"
        anchors.fill: parent
        color: Qt.rgba(0.012, 0.02, 0.04, 0.70)
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => { wheel.accepted = true }
        }
    }

    Rectangle {
        id: card
        objectName: "guideCard"
        width: view.narrow ? view.width : Math.min(940, view.width - 48)
        height: view.narrow ? view.height : Math.max(Math.min(630, view.height - 48), Math.min(520, view.height))
        x: (view.width - width) / 2
        y: (view.height - height) / 2
        radius: view.narrow ? 0 : 24
        color: Theme.surfaceSolid
        border.width: view.narrow ? 0 : 1
        border.color: Theme.line
        clip: true
        transform: Translate { id: rise; y: 0 }
        Accessible.role: Accessible.Dialog
        Accessible.name: "新手引导"
        // Keys stay inside the guide.
        focus: true
        Keys.onEscapePressed: (event) => { event.accepted = true }

        // ---------------------------------------------------------- header
        Item {
            id: header
            objectName: "guideHeader"
            width: parent.width
            height: view.guide.headerHeight

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 22
                anchors.rightMargin: 16
                spacing: 12
                Rectangle {
                    Layout.preferredWidth: 28
                    Layout.preferredHeight: 28
                    radius: 9
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.accent }
                        GradientStop { position: 1; color: Theme.mint }
                    }
                    Accessible.ignored: true
                    Rectangle {
                        anchors.centerIn: parent
                        width: 12
                        height: 14
                        radius: 3
                        rotation: -14
                        x: 5
                        color: "transparent"
                        border.width: 1.5
                        border.color: "#ffffff"
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        anchors.horizontalCenterOffset: 3
                        width: 12
                        height: 14
                        radius: 3
                        rotation: 12
                        color: "transparent"
                        border.width: 1.5
                        border.color: Qt.rgba(1, 1, 1, 0.8)
                    }
                }
                GuideText {
                    objectName: "guideHeaderTitle"
                    text: view.guide.headerTitle
                    color: Theme.text
                    font.family: Theme.headingFontFamily
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    Layout.maximumWidth: header.width * 0.5
                }
                Rectangle {
                    visible: !view.narrow
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 16
                    color: Theme.lineStrong
                }
                GuideText {
                    objectName: "guideCredit"
                    visible: !view.narrow
                    Layout.fillWidth: true
                    text: view.guide.credit
                    color: Theme.faint
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                }
                Item {
                    visible: view.narrow
                    Layout.fillWidth: true
                }
                ShellIconButton {
                    objectName: "guideClose"
                    iconName: "close"
                    iconSize: 16
                    tip: "关闭引导"
                    onClicked: view.guide.finish()
                    Accessible.onPressAction: view.guide.finish()
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.line
            }
        }

        // ---------------------------------------------------------- body
        // Wide: the picture at the left (1.08 parts), the copy at the right
        // (0.92). Narrow: one scrolling column, a 190 px picture on top.
        Flickable {
            id: body
            objectName: "guideBody"
            anchors.top: header.bottom
            anchors.bottom: footer.top
            width: parent.width
            clip: true
            contentWidth: width
            contentHeight: view.narrow ? copy.y + copy.height + 18
                                       : Math.max(height, copy.implicitHeight + 44)
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds

            readonly property real margin: view.narrow ? 18 : 22
            readonly property real gap: 30
            readonly property real pictureWidth: view.narrow ? width - 2 * margin
                : Math.max(view.guide.pictureMinWidth, (width - 2 * margin - gap) * 1.08 / 2)

            GuidePicture {
                objectName: "guidePicture"
                x: body.margin
                y: body.margin
                width: body.pictureWidth
                height: view.narrow ? 190 : body.height - 2 * body.margin
                kind: view.guide.picture
                narrow: view.narrow
            }
            GuideCopy {
                id: copy
                guide: view.guide
                x: view.narrow ? body.margin : body.margin + body.pictureWidth + body.gap
                width: view.narrow ? body.pictureWidth : body.width - x - body.margin
                y: view.narrow ? body.margin + 190 + 20 : Math.max(body.margin, (body.height - implicitHeight) / 2)
            }
        }

        // ---------------------------------------------------------- footer
        Item {
            id: footer
            objectName: "guideFooter"
            anchors.bottom: parent.bottom
            width: parent.width
            height: view.narrow ? view.guide.footerHeight + 52 : view.guide.footerHeight

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.line
            }

            GuideTick {
                id: tick
                objectName: "guideTick"
                x: 22
                y: view.narrow ? 14 : (footer.height - height) / 2
                text: "以后不再自动显示"
                on: view.guide.doNotShowAgain
                onRequested: view.guide.doNotShowAgain = !view.guide.doNotShowAgain
            }

            Row {
                id: dots
                objectName: "guideDots"
                x: view.narrow ? footer.width - width - 22 : (footer.width - width) / 2
                y: tick.y + (tick.height - height) / 2
                height: 20
                spacing: 8
                Accessible.role: Accessible.Grouping
                Accessible.name: view.guide.dotsName
                Repeater {
                    model: view.guide.dots
                    delegate: T.AbstractButton {
                        id: dot
                        required property string value
                        required property string label
                        required property bool current
                        required property SettingsOptions options
                        objectName: "guideDot" + value
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: dot.current ? 26 : 8
                        implicitHeight: 20
                        hoverEnabled: true
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: dot.label
                        onClicked: dot.options.choose(dot.value)
                        Accessible.onPressAction: dot.options.choose(dot.value)
                        Behavior on implicitWidth { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
                        background: Item {
                            Rectangle {
                                anchors.centerIn: parent
                                width: parent.width
                                height: 8
                                radius: 4
                                color: dot.current ? Theme.accent : (dot.hovered ? Theme.muted : Theme.lineStrong)
                                border.width: dot.visualFocus ? 1 : 0
                                border.color: Theme.accentBright
                            }
                        }
                        contentItem: Item {}
                    }
                }
            }

            Row {
                id: buttons
                objectName: "guideButtons"
                x: view.narrow ? 22 : footer.width - width - 22
                y: view.narrow ? footer.height - height - 14 : (footer.height - height) / 2
                spacing: 10
                readonly property real full: footer.width - 44
                SettingsButton {
                    id: backButton
                    objectName: "guideBack"
                    visible: view.guide.backShown
                    width: view.narrow ? (buttons.full - buttons.spacing) / 2 : implicitWidth
                    text: "上一步"
                    onClicked: view.guide.back()
                }
                SettingsButton {
                    objectName: "guidePrimary"
                    width: view.narrow ? (backButton.visible ? (buttons.full - buttons.spacing) / 2 : buttons.full)
                                       : Math.max(110, implicitWidth)
                    kind: "primary"
                    text: view.guide.primaryLabel
                    onClicked: view.guide.primary()
                }
            }
        }
    }
}
