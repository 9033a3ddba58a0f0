#pragma once
// What every music view shows of the player besides its raw values: the
// current track's fields, the times and sliders' ranges, the texts of the
// play button, the play modes and the volume. One per view; it follows the
// root's MusicControl it is given.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "music_control.h"

namespace lunobe::media {

class MusicView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(lunobe::media::MusicControl* music READ music WRITE setMusic NOTIFY musicChanged)
  Q_PROPERTY(bool hasTrack READ hasTrack NOTIFY trackChanged)
  Q_PROPERTY(QString trackId READ trackId NOTIFY trackChanged)
  Q_PROPERTY(QString title READ title NOTIFY trackChanged)
  Q_PROPERTY(QString artist READ artist NOTIFY trackChanged)
  Q_PROPERTY(QColor color READ color NOTIFY trackChanged)
  // "{elapsed} / {total}" as mm:ss each.
  Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY progressChanged)
  Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY progressChanged)
  Q_PROPERTY(QString totalText READ totalText NOTIFY trackChanged)
  // The bar's slider (floating window, mini player): 0..max(duration, 1),
  // showing the position capped there.
  Q_PROPERTY(double sliderMax READ sliderMax NOTIFY trackChanged)
  Q_PROPERTY(double sliderValue READ sliderValue NOTIFY progressChanged)
  // The music page's slider: 0..the largest of the reported duration, the
  // track's own and 1.
  Q_PROPERTY(double stageSliderMax READ stageSliderMax NOTIFY trackChanged)
  Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
  Q_PROPERTY(QString playTip READ playTip NOTIFY playingChanged)
  Q_PROPERTY(QString playIcon READ playIcon NOTIFY playingChanged)
  Q_PROPERTY(QString playMode READ playMode NOTIFY modeChanged)
  // {mode, label, icon, floatingName} of the three play modes.
  Q_PROPERTY(QVariantList modes READ modes CONSTANT)
  Q_PROPERTY(QString modeLabel READ modeLabel NOTIFY modeChanged)
  Q_PROPERTY(QString modeIcon READ modeIcon NOTIFY modeChanged)
  Q_PROPERTY(QString modeTip READ modeTip NOTIFY modeChanged)
  Q_PROPERTY(QString modeAccessibleName READ modeAccessibleName NOTIFY modeChanged)
  Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
  Q_PROPERTY(QString volumeText READ volumeText NOTIFY volumeChanged)

 public:
  explicit MusicView(QObject* parent = nullptr);

  MusicControl* music() const { return music_; }
  void setMusic(MusicControl* music);

  bool hasTrack() const;
  QString trackId() const;
  QString title() const;
  QString artist() const;
  QColor color() const;
  QString progressLabel() const;
  QString elapsedText() const;
  QString totalText() const;
  double sliderMax() const;
  double sliderValue() const;
  double stageSliderMax() const;
  bool playing() const;
  QString playTip() const;
  QString playIcon() const;
  QString playMode() const;
  QVariantList modes() const;
  QString modeLabel() const;
  QString modeIcon() const;
  QString modeTip() const;
  QString modeAccessibleName() const;
  double volume() const;
  QString volumeText() const;

 signals:
  void musicChanged();
  void trackChanged();
  void progressChanged();
  void playingChanged();
  void modeChanged();
  void volumeChanged();

 private:
  QPointer<MusicControl> music_;
};

}  // namespace lunobe::media
