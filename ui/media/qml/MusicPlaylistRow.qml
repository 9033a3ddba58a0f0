import QtQuick
import Lunobe.Media

// A playlist of the rail, as the list's delegate.
MusicPlaylistEntry {
    width: ListView.view ? ListView.view.width : 0
    page: (ListView.view as MusicPlaylistList).page
    iconName: "playlist"
    removable: true
}
