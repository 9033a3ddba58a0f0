#pragma once
// The music's views in the shell: the music page, the mini player and the
// floating card's music section, with what each takes from a main root.
namespace lunobe {
class MainRoot;
}

namespace lunobe::media {

class MusicControl;
class MusicPage;

// The music page's model for a main window's root (none in floating mode).
MusicPage* attachMusicPage(MainRoot* root, MusicControl* music);
// Defines the views in the page registry (once).
void defineMusicViews();

}  // namespace lunobe::media
