#pragma once
// Widths of the music views by window width.
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace lunobe::media {

// At this window width and below, the music views are slimmer.
inline constexpr int kMusicSlimWidth = 1220;

// The library panel: 31 % of the window kept within 400..470 px, 400 px at
// the slim width.
int musicLibraryWidth(double windowWidth);
// The playlist rail beside the list.
int musicRailWidth(double windowWidth);
// The mini player's four columns (the third is a least width).
std::array<int, 4> miniPlayerColumns(double windowWidth);

class MusicLayout : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  using QObject::QObject;
  Q_INVOKABLE int libraryWidth(double windowWidth) const { return musicLibraryWidth(windowWidth); }
  Q_INVOKABLE int railWidth(double windowWidth) const { return musicRailWidth(windowWidth); }
  Q_INVOKABLE QVariantList miniColumns(double windowWidth) const;
};

}  // namespace lunobe::media
