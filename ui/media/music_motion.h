#pragma once
// The moving figures of the music stage, each one item painted at the
// stage's clock `t` (seconds): the wave of 56 bars and the 24 particles of
// the ambience field, and the 28-bar spectrum. They repaint only when `t`
// changes, which it does only while the music plays and the page shows.
#include <QColor>
#include <QtQml/qqmlregistration.h>

#include "music_paint.h"

namespace lunobe::media {

// The share (0..1) of its swing a bar of `period` seconds, started
// `delay` seconds early, has reached at `t`: a smooth rise and fall.
double barSwing(double t, double period, double delay);

// Bar i of the wave: its full height in px and its period in seconds.
double waveBarHeight(int i);
double waveBarPeriod(int i);
// Bar i of the spectrum: resting and peak heights, period.
double spectrumBase(int i);
double spectrumPeak(int i, bool immersive);
double spectrumPeriod(int i);

class MusicTimed : public lunobe::media::MusicPainted {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(double t READ t WRITE setT NOTIFY changed)
  Q_PROPERTY(QColor colorA READ colorA WRITE setColorA NOTIFY changed)
  Q_PROPERTY(QColor colorB READ colorB WRITE setColorB NOTIFY changed)
 public:
  using MusicPainted::MusicPainted;
  double t() const { return t_; }
  void setT(double t) { set(t_, t); }
  QColor colorA() const { return a_; }
  QColor colorB() const { return b_; }
  void setColorA(const QColor& c) { set(a_, c); }
  void setColorB(const QColor& c) { set(b_, c); }

 protected:
  double t_ = 0;
  QColor a_ = Qt::white, b_ = Qt::white;
};

class MusicWave : public lunobe::media::MusicTimed {
  Q_OBJECT
  QML_ELEMENT
 public:
  using MusicTimed::MusicTimed;

 protected:
  void paint(QPainter* p) override;
};

class MusicParticles : public lunobe::media::MusicTimed {
  Q_OBJECT
  QML_ELEMENT
 public:
  using MusicTimed::MusicTimed;

 protected:
  void paint(QPainter* p) override;
};

class MusicSpectrum : public lunobe::media::MusicTimed {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool immersive READ immersive WRITE setImmersive NOTIFY changed)
 public:
  using MusicTimed::MusicTimed;
  bool immersive() const { return immersive_; }
  void setImmersive(bool on) { set(immersive_, on); }

 protected:
  void paint(QPainter* p) override;

 private:
  bool immersive_ = false;
};

}  // namespace lunobe::media
