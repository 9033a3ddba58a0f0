import QtQuick
import QtQuick.Layouts
import Lunobe.Core

// The settings page: one centred column of five cards. Every change goes to
// the page model at once; there is no save button.
Item {
    id: settings
    required property SettingsPage page
    required property WeatherControl weather

    readonly property bool narrow: page.narrow
    implicitHeight: column.implicitHeight

    Binding {
        target: settings.page
        property: "windowWidth"
        value: settings.Window.width > 0 ? settings.Window.width : settings.width + 52
    }
    Component.onCompleted: page.open()

    component Caption: Text {
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    component Hint: Text {
        color: Theme.muted
        font.family: Theme.fontFamily
        font.pixelSize: 12
        wrapMode: Text.Wrap
        lineHeight: 1.3
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    ColumnLayout {
        id: column
        objectName: "settingsColumn"
        width: Math.min(900, settings.width)
        x: Math.round((settings.width - width) / 2)
        spacing: 14

        // ------------------------------------------------------------ styles
        SettingsCard {
            objectName: "styleCard"
            Layout.fillWidth: true
            iconName: "spark"
            title: "视觉风格"
            explanation: "风格和明暗可以自由组合，切换后立即保存。"

            GridLayout {
                Layout.fillWidth: true
                columns: settings.narrow ? 1 : 3
                columnSpacing: 12
                rowSpacing: 10
                Repeater {
                    model: settings.page.styles
                    delegate: SettingsStyleButton {
                        required property string value
                        required property string label
                        required note
                        required current
                        required previewBackground
                        required previewBlock
                        required previewHighlight
                        required previewGrid
                        required property SettingsOptions options
                        objectName: "style_" + value
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: label
                        onChosen: options.choose(value)
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Caption {
                    Layout.fillWidth: true
                    text: "明暗模式"
                }
                Repeater {
                    model: settings.page.modes
                    delegate: SettingsChoice {
                        required property string value
                        required property string label
                        required iconName
                        required current
                        required property SettingsOptions options
                        objectName: "mode_" + value
                        text: label
                        onChosen: options.choose(value)
                    }
                }
            }
        }

        // ------------------------------------------------------------ weather
        SettingsCard {
            objectName: "weatherCard"
            Layout.fillWidth: true
            iconName: "weather"
            title: "实时天气"
            explanation: "选择城市或使用当前位置，每 30 分钟自动更新；断网时保留上一次结果。"

            Rectangle {
                objectName: "weatherStatus"
                Layout.fillWidth: true
                implicitHeight: 64
                radius: Math.max(8, Theme.radius - 4)
                color: Theme.surfaceRaised
                border.width: 1
                border.color: Theme.line

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    spacing: 12
                    Rectangle {
                        Layout.preferredWidth: 38
                        Layout.preferredHeight: 38
                        radius: 19
                        color: Theme.accentSoft
                        Icon {
                            anchors.centerIn: parent
                            name: "weather"
                            size: 18
                            color: Theme.accentBright
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        Text {
                            objectName: "weatherStatusTitle"
                            Layout.fillWidth: true
                            text: settings.weather.statusTitle
                            color: Theme.text
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Text {
                            objectName: "weatherStatusDetail"
                            Layout.fillWidth: true
                            text: settings.weather.statusDetail
                            color: Theme.muted
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                    SettingsButton {
                        objectName: "weatherRefresh"
                        text: settings.weather.refreshText
                        enabled: settings.weather.canRefresh
                        onClicked: settings.weather.refresh()
                    }
                }
            }

            GridLayout {
                objectName: "weatherForm"
                Layout.fillWidth: true
                columns: settings.page.formStacked ? 1 : 3
                columnSpacing: 8
                rowSpacing: 8
                SettingsTextField {
                    id: placeField
                    objectName: "placeField"
                    Layout.fillWidth: true
                    name: "城市"
                    placeholderText: "输入城市，例如：杭州"
                    text: settings.page.placeText
                    onTextEdited: settings.page.placeText = text
                    onAccepted: if (!settings.weather.lookupBusy) settings.page.searchPlace()
                }
                SettingsButton {
                    objectName: "searchPlace"
                    Layout.fillWidth: settings.page.formStacked
                    text: "搜索城市"
                    kind: "primary"
                    enabled: !settings.weather.lookupBusy
                    onClicked: settings.page.searchPlace()
                }
                SettingsButton {
                    objectName: "usePosition"
                    Layout.fillWidth: settings.page.formStacked
                    text: "使用当前位置"
                    iconName: "weather"
                    enabled: !settings.weather.lookupBusy
                    onClicked: settings.page.useCurrentPosition()
                }
            }
            Text {
                objectName: "weatherError"
                Layout.fillWidth: true
                visible: text !== ""
                text: settings.weather.lookupError
                color: Theme.danger
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 12
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            SettingsSwitchRow {
                objectName: "liveWeather"
                label: "在界面与悬浮窗显示实时天气"
                on: settings.weather.liveWeather
                enabled: settings.weather.hasLocation
                opacity: enabled ? 1 : 0.48
                onToggled: settings.weather.setLiveWeather(!settings.weather.liveWeather)
            }
            Text {
                id: credit
                objectName: "weatherCredit"
                text: settings.weather.creditText
                color: creditArea.containsMouse ? Theme.accentBright : Theme.faint
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.underline: creditArea.containsMouse
                Accessible.role: Accessible.Link
                Accessible.name: text
                Accessible.onPressAction: Qt.openUrlExternally(settings.weather.creditUrl)
                MouseArea {
                    id: creditArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: Qt.openUrlExternally(settings.weather.creditUrl)
                }
            }
        }

        // ------------------------------------------------------------ name and text size
        SettingsCard {
            objectName: "nameCard"
            Layout.fillWidth: true
            iconName: "edit"
            title: "名称与字体"
            explanation: "朋友安装后，可以把界面改成自己喜欢的名字，并选择更舒服的阅读字号。"

            // The name and the text size side by side; stacked when narrow.
            Item {
                id: nameRow
                objectName: "nameRow"
                Layout.fillWidth: true
                readonly property real half: (width - 22) / 2
                implicitHeight: settings.narrow ? nameColumn.implicitHeight + 18 + sizeColumn.implicitHeight
                                                : Math.max(nameColumn.implicitHeight, sizeColumn.implicitHeight)

                ColumnLayout {
                    id: nameColumn
                    width: settings.narrow ? nameRow.width : nameRow.half
                    spacing: 8
                    Caption { text: "软件显示名称" }
                    SettingsTextField {
                        id: nameField
                        objectName: "displayNameField"
                        Layout.fillWidth: true
                        name: "软件显示名称"
                        maximumLength: settings.page.displayNameMax
                        Component.onCompleted: text = settings.page.displayNameText
                        onTextEdited: settings.page.typeDisplayName(text)
                        onActiveFocusChanged: if (!activeFocus) text = settings.page.leaveDisplayName(text)
                        onAccepted: text = settings.page.leaveDisplayName(text)
                        // Another window may rename meanwhile; a box being typed in keeps its text.
                        Connections {
                            target: settings.page
                            function onSettingsChanged() {
                                if (!nameField.activeFocus)
                                    nameField.text = settings.page.displayNameText
                            }
                        }
                    }
                    Hint {
                        Layout.fillWidth: true
                        text: "会同步修改侧栏、标题栏、音乐空间和悬浮窗；安装包文件名仍保留“Lunobe”。"
                    }
                }
                ColumnLayout {
                    id: sizeColumn
                    x: settings.narrow ? 0 : nameRow.half + 22
                    y: settings.narrow ? nameColumn.implicitHeight + 18 : 0
                    width: settings.narrow ? nameRow.width : nameRow.half
                    spacing: 8
                    Caption { text: "阅读字号" }
                    Hint {
                        Layout.fillWidth: true
                        text: "重点放大日记的心情/天气，以及待办悬浮窗中的文字。"
                    }
                    RowLayout {
                        spacing: 8
                        Repeater {
                            model: settings.page.textSizes
                            delegate: SettingsChoice {
                                required property string value
                                required property string label
                                required current
                                required property SettingsOptions options
                                objectName: "textSize_" + value
                                text: label
                                onChosen: options.choose(value)
                            }
                        }
                    }
                }
            }

            // The desktop companion.
            Rectangle {
                objectName: "companionBlock"
                Layout.fillWidth: true
                implicitHeight: Math.max(companionPicture.height, companionColumn.implicitHeight) + 28
                radius: Math.max(8, Theme.radius - 4)
                color: Theme.surfaceRaised
                border.width: 1
                border.color: Theme.line

                Image {
                    id: companionPicture
                    x: 14
                    y: 14
                    width: 86
                    height: 132
                    source: "qrc:/companions/vonta-chibi-human-v1.png"
                    sourceSize.height: 264
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    smooth: true
                    mipmap: true
                    Accessible.role: Accessible.Graphic
                    Accessible.name: "灵宠人物预览"
                }
                ColumnLayout {
                    id: companionColumn
                    x: companionPicture.x + companionPicture.width + 16
                    y: 14
                    width: parent.width - x - 14
                    spacing: 8
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        Caption {
                            Layout.fillWidth: true
                            text: "桌面悬浮灵宠"
                            font.pixelSize: 14
                            font.weight: Font.Bold
                        }
                        SettingsSwitch {
                            objectName: "companionSwitch"
                            name: "桌面悬浮灵宠"
                            on: settings.page.companionEnabled
                            onRequested: settings.page.setCompanionEnabled(!settings.page.companionEnabled)
                        }
                    }
                    Hint {
                        Layout.fillWidth: true
                        text: "独立透明置顶窗口，可拖到桌面任意位置，并显示在浏览器、微信、文档等其他软件上方。"
                    }
                    GridLayout {
                        Layout.fillWidth: true
                        columns: settings.page.formStacked ? 1 : 2
                        columnSpacing: 10
                        rowSpacing: 8
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 6
                            Caption {
                                text: "灵宠名字"
                                font.pixelSize: 12
                            }
                            SettingsTextField {
                                id: companionField
                                objectName: "companionNameField"
                                Layout.fillWidth: true
                                name: "灵宠名字"
                                maximumLength: settings.page.companionNameMax
                                Component.onCompleted: text = settings.page.companionNameText
                                onTextEdited: settings.page.typeCompanionName(text)
                                onActiveFocusChanged: if (!activeFocus) text = settings.page.leaveCompanionName(text)
                                onAccepted: text = settings.page.leaveCompanionName(text)
                                Connections {
                                    target: settings.page
                                    function onSettingsChanged() {
                                        if (!companionField.activeFocus)
                                            companionField.text = settings.page.companionNameText
                                    }
                                }
                            }
                        }
                        SettingsButton {
                            objectName: "showCompanion"
                            Layout.alignment: Qt.AlignBottom
                            Layout.fillWidth: settings.page.formStacked
                            text: "立即显示到桌面"
                            iconName: "spark"
                            enabled: settings.page.companionEnabled
                            onClicked: settings.page.showCompanion()
                        }
                    }
                }
            }
        }

        // ------------------------------------------------------------ local data
        SettingsCard {
            objectName: "dataCard"
            Layout.fillWidth: true
            iconName: "folder"
            title: "本地数据"
            explanation: "待办、日记、笔记、白板与工作流均保存在本机。"

            GridLayout {
                Layout.fillWidth: true
                columns: settings.narrow ? 1 : 2
                columnSpacing: 14
                rowSpacing: 6
                Caption { text: "数据目录" }
                Text {
                    objectName: "dataFolder"
                    Layout.fillWidth: true
                    horizontalAlignment: settings.narrow ? Text.AlignLeft : Text.AlignRight
                    text: settings.page.dataFolder
                    color: Theme.muted
                    wrapMode: settings.narrow ? Text.WrapAnywhere : Text.NoWrap
                    elide: settings.narrow ? Text.ElideNone : Text.ElideLeft
                    font.family: "monospace"
                    font.pixelSize: 12
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Flow {
                Layout.fillWidth: true
                spacing: 10
                SettingsButton {
                    objectName: "backupButton"
                    text: "创建完整备份"
                    kind: "primary"
                    onClicked: settings.page.backup()
                }
                SettingsButton {
                    objectName: "restoreButton"
                    text: "从备份恢复"
                    onClicked: settings.page.restore()
                }
            }
            Text {
                objectName: "backupNotice"
                Layout.fillWidth: true
                visible: text !== ""
                text: settings.page.backupNotice
                color: settings.page.backupFailed ? Theme.danger : Theme.muted
                wrapMode: Text.WrapAnywhere
                font.family: Theme.fontFamily
                font.pixelSize: 12
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        // ------------------------------------------------------------ reminders and background
        SettingsCard {
            objectName: "reminderCard"
            Layout.fillWidth: true
            iconName: "bell"
            title: "提醒与后台"
            explanation: "这些选项会在本机自动保存。"

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Repeater {
                    model: settings.page.switches
                    delegate: SettingsSwitchRow {
                        required property string value
                        required label
                        required property bool current
                        required property bool available
                        required property real rowOpacity
                        required property int index
                        required property SettingsOptions options
                        objectName: "switch_" + value
                        hairline: index > 0
                        on: current
                        enabled: available
                        opacity: rowOpacity
                        onToggled: options.choose(value)
                    }
                }
                SettingsSwitchRow {
                    objectName: "autostart"
                    label: "登录时在系统托盘中启动"
                    on: settings.page.autostart
                    onToggled: settings.page.setAutostart(!settings.page.autostart)
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.line
            }
            GridLayout {
                Layout.fillWidth: true
                columns: settings.narrow ? 1 : 2
                columnSpacing: 14
                rowSpacing: 10
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Caption { text: "需要重新熟悉功能？" }
                    Hint {
                        Layout.fillWidth: true
                        text: "随时打开完整的新手引导，不会修改已有数据。"
                    }
                }
                SettingsButton {
                    objectName: "reopenGuide"
                    text: "重新查看引导"
                    iconName: "spark"
                    onClicked: settings.page.openGuide()
                }
            }
        }
    }

    SettingsAlert {
        objectName: "settingsAlert"
        text: settings.page.alertText
        visible: settings.page.alertText !== ""
        onDismissed: settings.page.dismissAlert()
    }
}
