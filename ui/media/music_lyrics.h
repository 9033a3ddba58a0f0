#pragma once
// The lyrics of the music page: a file the user loads by hand, or else the
// same-name lyrics file beside the current track; and the two lines shown at
// the shared position. They live as long as the page.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "lyrics.h"
#include "music_control.h"

namespace lunobe::media {

class MusicLyrics : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(lunobe::media::MusicControl* music READ music WRITE setMusic NOTIFY musicChanged)
  Q_PROPERTY(QString currentLine READ currentLine NOTIFY lineChanged)
  Q_PROPERTY(QString nextLine READ nextLine NOTIFY lineChanged)
  Q_PROPERTY(int lineCount READ lineCount NOTIFY linesChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY linesChanged)

 public:
  explicit MusicLyrics(QObject* parent = nullptr);

  MusicControl* music() const { return music_; }
  void setMusic(MusicControl* music);
  QString currentLine() const { return shown_.current; }
  QString nextLine() const { return shown_.next; }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  bool loading() const { return loader_.busy(); }
  const Lyrics& lines() const { return lines_; }
  // The file whose lines are shown (or being read).
  QString source() const { return source_; }

  // "加载 LRC 歌词": a file chosen by hand; it stays until another is chosen.
  Q_INVOKABLE void loadFile(const QUrl& file);

 signals:
  void musicChanged();
  void lineChanged();
  void linesChanged();

 private:
  void followTrack();
  void updateLine();

  QPointer<MusicControl> music_;
  LyricsLoader loader_;
  Lyrics lines_;
  QString source_;
  bool byHand_ = false;
  LyricsDisplay shown_;
};

}  // namespace lunobe::media
