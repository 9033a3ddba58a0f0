import QtQuick
import Lunobe.Core

// A page-like backdrop with one dialog open over it: `variant` is "form",
// "confirm" or "narrow".
Rectangle {
    id: scene
    property string themeMode: "dark"
    property string themeStyle: "tech"
    property string variant: "form"
    Component.onCompleted: Theme.apply(themeMode, themeStyle)

    width: 1200
    height: 800
    color: Theme.bg

    Grid {
        x: 26; y: 22
        columns: 3
        spacing: 18
        Repeater {
            model: 9
            delegate: Rectangle {
                required property int index
                width: (scene.width - 52 - 36) / 3
                height: 150
                radius: Theme.radius
                color: Theme.surface
                border.color: Theme.line
                Row {
                    x: 18; y: 18
                    spacing: 10
                    Icon { name: Icons.names[index * 3]; color: Theme.accentBright }
                    Text {
                        text: ["周报", "健身", "读书", "日记", "笔记", "白板", "工作流", "音乐", "设置"][index]
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                    }
                }
                Rectangle {
                    x: 18; y: 60
                    width: parent.width * (0.3 + (index % 3) * 0.2)
                    height: 8
                    radius: 4
                    color: index % 2 ? Theme.mint : Theme.accent
                }
            }
        }
    }

    FormDialog {
        visible: scene.variant !== "confirm"
        narrow: scene.variant === "narrow"
        title: "编辑待办"
        description: "修改标题、状态和时间。等待中的事项可以写下在等谁，以及什么时候跟进。"
        fields: [
            { name: "title", label: "标题", value: "整理季度复盘", required: true },
            { name: "status", label: "状态", type: "select", value: "waiting",
              options: [{ value: "todo", label: "待办" }, { value: "waiting", label: "等待" }] },
            { name: "waitingFor", label: "等待对象", placeholder: "例如：设计组",
              visibleWhen: { name: "status", value: "waiting" } },
            { name: "date", label: "计划日期", type: "date", value: "2025-03-04" },
            { name: "notes", label: "备注", type: "textarea", value: "先收集数据，\n再写结论。" }
        ]
    }

    ConfirmDialog {
        visible: scene.variant === "confirm"
        title: "删除这个白板？"
        description: "白板上的笔画、图形和文字都会一起删除，此操作无法撤销。"
        confirmLabel: "删除"
    }
}
