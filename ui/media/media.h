#pragma once
// The music library and player, as the app and the tests attach them to a
// main root.
#include "audio_output.h"

namespace lunobe {
class MainRoot;
}

namespace lunobe::media {

class MusicControl;

// Attaches the music to a main root over the root's own persisted values:
// in the main window with the player and its sound output (made by
// `output`, the sound module by default), in the floating window as a
// remote control. The root owns what is made.
MusicControl* attachMusic(MainRoot* root, AudioOutputFactory output = {});

// Attaches the music to every main root the app makes (found by
// `root->attachment<MusicControl>()`).
void defineMedia();

}  // namespace lunobe::media
