import QtQuick
import Lunobe.Core
import Lunobe.Media

// The playlists of the rail: only the entries on screen are built. Its user
// gives the delegate (a MusicPlaylistRow), which reads the page from the list.
ListView {
    id: list
    required property MusicPageModel page

    clip: true
    spacing: 2
    boundsBehavior: Flickable.StopAtBounds
    model: page.playlists
    Accessible.role: Accessible.List
    Accessible.name: "歌单"
    readonly property FocusKeptInView focusKept: FocusKeptInView { view: list }
    currentIndex: -1  // no row kept made for a current one far off
}
