import QtQuick
import QtQuick.Dialogs
import Lunobe.Core
import Lunobe.Media

// The music page: the empty state, or the stage beside the library panel.
// Immersive, the stage takes the whole window. Every animation of the page
// runs only while the music plays and the page is on screen.
Item {
    id: musicPage
    objectName: "musicPage"
    required property MainRoot root
    required property MusicPageModel page
    readonly property MusicControl music: page.music

    MusicView {
        id: view
        music: musicPage.music
    }
    MusicLyrics {
        id: lyrics
        music: musicPage.music
    }

    readonly property bool shown: visible && Window.window !== null && Window.window.visible
    readonly property bool animate: view.playing && shown
    readonly property bool narrow: Window.width <= WindowLayout.narrowWidth
    readonly property int libraryWidth: MusicLayout.libraryWidth(Window.width)

    Component.onCompleted: page.open()
    Component.onDestruction: page.close()

    Shortcut {
        sequence: "Escape"
        enabled: musicPage.page.immersive
        onActivated: musicPage.page.leaveImmersive()
    }

    // The page's light: the theme's background tinted with tone b, two soft glows.
    Rectangle {
        anchors.fill: parent
        visible: view.hasTrack
        radius: musicPage.page.immersive ? 0 : Theme.radius
        color: Qt.tint(Theme.bg, Qt.rgba(musicPage.page.toneB.r, musicPage.page.toneB.g, musicPage.page.toneB.b, 0.10))
        clip: true
        MusicGlow {
            x: -width * 0.25
            y: -height * 0.3
            width: parent.width * 0.6
            height: width
            color: musicPage.page.toneA
            opacity: 0.10
        }
        MusicGlow {
            x: parent.width - width * 0.7
            y: parent.height - height * 0.55
            width: parent.width * 0.55
            height: width
            color: musicPage.page.toneC
            opacity: 0.08
        }
    }

    MusicEmpty {
        anchors.fill: parent
        visible: !view.hasTrack
        page: musicPage.page
        onBrowse: musicPage.pickFiles()
    }

    // A narrow window stacks the stage over the library. When the stage
    // (or the two stacked) needs more than the page's height, the page
    // scrolls; immersive, the stage is the window.
    readonly property bool stacked: narrow && !page.immersive
    Flickable {
        id: scroller
        objectName: "musicScroller"
        anchors.fill: parent
        visible: view.hasTrack
        contentWidth: width
        contentHeight: musicPage.page.immersive ? height : musicPage.stacked ? library.y + library.height : stage.height
        interactive: !musicPage.page.immersive && contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        Connections {
            target: musicPage.page
            function onImmersiveChanged() { scroller.contentY = 0 }
        }

        MusicStage {
            id: stage
            objectName: "musicStage"
            visible: view.hasTrack
            x: 0
            y: 0
            width: musicPage.page.immersive ? musicPage.width
                                            : musicPage.narrow ? musicPage.width
                                                               : musicPage.width - musicPage.libraryWidth - 18
            height: musicPage.page.immersive ? musicPage.height
                                             : Math.max(stage.fitHeight, musicPage.stacked ? musicPage.height * 0.64 : musicPage.height)
            page: musicPage.page
            view: view
            lyrics: lyrics
            animate: musicPage.animate
            onPickLyrics: musicPage.pickLyrics()
        }

        MusicLibraryPanel {
            id: library
            objectName: "musicLibrary"
            visible: view.hasTrack && !musicPage.page.immersive
            x: musicPage.narrow ? 0 : stage.width + 18
            y: musicPage.narrow ? stage.height + 16 : 0
            width: musicPage.narrow ? musicPage.width : musicPage.libraryWidth
            height: musicPage.narrow ? Math.max(musicPage.height - y, 420) : stage.height
            page: musicPage.page
            view: view
            onBrowse: musicPage.pickFiles()
        }
    }

    // Files picked here play in this run only.
    function pickFiles() {
        filePicker.open()
    }
    function pickLyrics() {
        lyricsPicker.open()
    }
    FileDialog {
        id: filePicker
        title: "选择音乐文件"
        fileMode: FileDialog.OpenFiles
        nameFilters: ["音频 (*.mp3 *.flac *.wav *.m4a *.ogg)"]
        onAccepted: musicPage.music.onAddBrowserFiles(selectedFiles)
    }
    FileDialog {
        id: lyricsPicker
        title: "加载 LRC 歌词"
        fileMode: FileDialog.OpenFile
        nameFilters: ["歌词 (*.lrc *.txt)"]
        onAccepted: lyrics.loadFile(selectedFile)
    }

    FormDialog {
        objectName: "createPlaylistDialog"
        visible: musicPage.page.createOpen
        title: "新建歌单"
        description: "按心情、场景或一天中的时刻，把喜欢的声音放在一起。"
        confirmLabel: "创建歌单"
        fields: musicPage.page.createFields
        onSubmitted: (values) => musicPage.page.submitCreate(values.name)
        onClosed: musicPage.page.cancelCreate()
    }
    ConfirmDialog {
        objectName: "deletePlaylistDialog"
        visible: musicPage.page.deleteOpen
        title: musicPage.page.deleteTitle
        description: "只会删除歌单，音乐仍会保留在本地音乐库中。"
        confirmLabel: "删除歌单"
        onConfirmed: musicPage.page.confirmDeletePlaylist()
        onClosed: musicPage.page.cancelDeletePlaylist()
    }
    ConfirmDialog {
        objectName: "removeTrackDialog"
        visible: musicPage.music.removalPending
        title: musicPage.music.removalTitle
        description: musicPage.music.removalDescription
        confirmLabel: "移除音乐"
        onConfirmed: musicPage.music.confirmRemoval()
        onClosed: musicPage.music.cancelRemoval()
    }
}
