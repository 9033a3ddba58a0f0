import QtQuick
import Lunobe.Core
import Lunobe.Media

// The track list of the library panel (or, in manage mode, every library
// track with its check box): only the rows on screen are built. Its user
// gives the delegate (a MusicTrackRow), which reads the page from the list.
ListView {
    id: list
    required property MusicPageModel page
    required property MusicView view

    clip: true
    spacing: 2
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: true
    model: page.tracks
    Accessible.role: Accessible.List
    Accessible.name: page.activeName
    readonly property FocusKeptInView focusKept: FocusKeptInView { view: list }
    currentIndex: -1  // no row kept made for a current one far off
}
