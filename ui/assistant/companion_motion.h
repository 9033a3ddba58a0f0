#pragma once
// How the companion's picture moves in each mood, and its aura's breath.
// The poses are pure functions of the mood and the time since it began; the
// item steps them on a timer of its own only while it runs (the window is
// shown): the movements are slow and small, so a few steps a second look
// smooth, and the window draws only those frames (an animation of the scene
// would draw every frame of the display).
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "companion_rules.h"

namespace lunobe::assistant {

struct CompanionPose {
  double lift = 0;   // px upwards
  double angle = 0;  // degrees, clockwise; about a point at 88 % of the height
  double scale = 1;
  bool operator==(const CompanionPose&) const = default;
};

// The pose `ms` after the mood began: idle float (4.4 s, repeating), wave
// (1.3 s twice, then the float), hop (1.1 s twice, then the float), sway
// (2.8 s, repeating).
CompanionPose companionPose(Mood mood, double ms);
// Whether the pose at `ms` is in a quick movement (wave or hop), which is
// stepped more often than the slow float and sway.
bool companionPoseQuick(Mood mood, double ms);

struct AuraPose {
  double opacity = 0.14;
  double scale = 0.92;
};
// The aura's breath, 3.8 s from faint and small to bright and large and back.
AuraPose companionAura(double ms);

// Each step draws the window once; at four a second the float moves about a
// pixel a step, and the shown companion costs no more than the focus ring.
inline constexpr int kSlowStepMs = 250;
inline constexpr int kQuickStepMs = 80;

class CompanionMotion : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString mood READ mood WRITE setMood NOTIFY moodChanged)
  Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
  Q_PROPERTY(double lift READ lift NOTIFY poseChanged)
  Q_PROPERTY(double angle READ angle NOTIFY poseChanged)
  Q_PROPERTY(double scale READ scale NOTIFY poseChanged)
  Q_PROPERTY(double auraOpacity READ auraOpacity NOTIFY poseChanged)
  Q_PROPERTY(double auraScale READ auraScale NOTIFY poseChanged)

 public:
  explicit CompanionMotion(QObject* parent = nullptr);

  QString mood() const { return moodName(mood_); }
  void setMood(const QString& name);
  bool running() const { return timer_.isActive(); }
  void setRunning(bool on);
  double lift() const { return pose_.lift; }
  double angle() const { return pose_.angle; }
  double scale() const { return pose_.scale; }
  double auraOpacity() const { return aura_.opacity; }
  double auraScale() const { return aura_.scale; }

  // Seam: the monotonic time in ms (tests step it by hand).
  void setClock(std::function<double()> nowMs) { now_ = std::move(nowMs); }
  // One step (the timer's).
  void step();
  int interval() const { return timer_.interval(); }

 signals:
  void moodChanged();
  void runningChanged();
  void poseChanged();

 private:
  Mood mood_ = Mood::idle;
  double moodStart_ = 0;
  CompanionPose pose_;
  AuraPose aura_;
  QTimer timer_;
  QElapsedTimer monotonic_;
  std::function<double()> now_;
};

}  // namespace lunobe::assistant
