/*
 * Chooses a lyrics file, has the loader read it and picks the two lines for the current position.
 * source_ names the wanted file and ties the steps together: a track change or a choice by hand
 * sets it, and a result is taken only if it still matches.
 */
#include "music_lyrics.h"

namespace lunobe::media {

MusicLyrics::MusicLyrics(QObject* parent) : QObject(parent) {
  connect(&loader_, &LyricsLoader::loaded, this, [this](const QString& path, const Lyrics& lines) {
    // A file that was replaced while loading may still report; its lines are dropped.
    if (path != source_) return;
    lines_ = lines;
    emit linesChanged();
    updateLine();
  });
  updateLine();
}

void MusicLyrics::setMusic(MusicControl* music) {
  if (music == music_) return;
  if (music_) disconnect(music_, nullptr, this, nullptr);
  music_ = music;
  if (music_) {
    connect(music_, &MusicControl::currentChanged, this, &MusicLyrics::followTrack);
    connect(music_, &MusicControl::progressChanged, this, &MusicLyrics::updateLine);
  }
  emit musicChanged();
  followTrack();
  // Needed even after followTrack, which returns early when the file stays the same, while the
  // position and display name now come from another control.
  updateLine();
}

void MusicLyrics::loadFile(const QUrl& file) {
  const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
  if (path.isEmpty()) return;
  // From here on followTrack does nothing, so track changes keep this file.
  byHand_ = true;
  source_ = path;
  loader_.load(path);
  // Also the notify signal of `loading`; the old lines stay until the new ones arrive.
  emit linesChanged();
}

// A path track brings the lyrics file beside it, unless the user chose one.
// Lyrics that came with the previous track leave with it.
void MusicLyrics::followTrack() {
  if (byHand_ || !music_) return;
  const QString path = music_->track().value(QStringLiteral("path")).toString();
  const QString beside =
      path.isEmpty() ? QString() : lyricsFileBeside(path, [this](const QString& p) { return music_->mayRead(p); });
  if (beside == source_) return;
  source_ = beside;
  if (beside.isEmpty()) {
    loader_.cancel();
    lines_.clear();
    emit linesChanged();
    updateLine();
    return;
  }
  loader_.load(beside);
  emit linesChanged();
}

void MusicLyrics::updateLine() {
  const double position = music_ ? music_->progress() : 0;
  LyricsDisplay next = lyricsDisplay(lines_, position, music_ ? music_->displayName() : QStringLiteral("Lunobe"));
  // Progress changes far more often than the lines, so the signal is sent only when the text
  // differs.
  if (next.current == shown_.current && next.next == shown_.next) return;
  shown_ = std::move(next);
  emit lineChanged();
}

}  // namespace lunobe::media
