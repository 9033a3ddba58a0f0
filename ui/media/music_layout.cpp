/*
 * Works out the pixel widths of the music views from the window width, with one slimmer set at
 * kMusicSlimWidth and below.
 */
#include "music_layout.h"

#include <algorithm>
#include <cmath>

namespace lunobe::media {

int musicLibraryWidth(double w) {
  if (w <= kMusicSlimWidth) return 400;
  // For example 1400 gives 434; up to about 1290 the result stays 400, so nothing jumps at the
  // slim limit.
  return static_cast<int>(std::round(std::clamp(w * 0.31, 400.0, 470.0)));
}

int musicRailWidth(double w) { return w <= kMusicSlimWidth ? 112 : 124; }

std::array<int, 4> miniPlayerColumns(double w) {
  if (w <= kMusicSlimWidth) return {180, 225, 170, 60};
  return {220, 235, 190, 68};
}

QVariantList MusicLayout::miniColumns(double windowWidth) const {
  QVariantList out;
  for (int c : miniPlayerColumns(windowWidth)) out << c;
  return out;
}

}  // namespace lunobe::media
