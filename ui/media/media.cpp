/*
 * Builds the music objects for a main root and registers that step for the roots made later. The
 * stored values come first, then the player in the main window only, then the control that works
 * on both.
 */
#include "media.h"

#include "host_bridge.h"
#include "main_root.h"
#include "music_control.h"
#include "music_keys.h"
#include "music_views.h"
#include "page_registry.h"
#include "player.h"

namespace lunobe::media {

MusicControl* attachMusic(MainRoot* root, AudioOutputFactory output) {
  StoreMusicKeys::Values values{};
  for (int k = 0; k < MusicKeyCount; ++k) {
    values[k] = root->persisted(musicKeyName(static_cast<MusicKey>(k)));
    // Checked before anything is created, so there is nothing to undo here.
    if (!values[k]) return nullptr;  // a root without the player's keys
  }
  auto* keys = new StoreMusicKeys(values, root);
  Player* player = nullptr;
  if (!root->floatingMode()) {
    // The resolver may be called after the bridge is gone; the guarded pointer then reads as null.
    QPointer<HostBridge> bridge(root->bridge());
    // The host file address, or (without a host) the path itself.
    Player::Resolver resolver = [bridge](const QString& path) {
      return bridge ? bridge->hostFileAddress(path) : QUrl::fromLocalFile(path).toString();
    };
    player = new Player(keys, output ? std::move(output) : systemAudioOutput(), std::move(resolver), root);
  }
  auto* control = new MusicControl(
      keys, player, root->bridge(), [root] { return root->displayName(); }, root);
  return root->attach(control);
}

void defineMedia() {
  addMainRootExtension([](MainRoot* root) { attachMusicPage(root, attachMusic(root)); });
  defineMusicViews();
}

}  // namespace lunobe::media
