/*
 * Turns a mood and an elapsed time into a pose by interpolating small keyframe tables, and
 * publishes the result from a timer. Each step reads the clock once, computes pose and aura,
 * chooses the next interval and signals only if something differs. The pose counts from the start
 * of the mood, while the aura uses the clock directly, so changing mood doesn't restart its
 * breath.
 */
#include "companion_motion.h"

#include <cmath>

namespace lunobe::assistant {

namespace {

struct Key {
  double at;  // 0..1 of the cycle
  CompanionPose pose;
};

// Eased in and out between keyframes, as the figure's keyframes are.
double ease(double t) { return t * t * (3 - 2 * t); }

// Finds the first key at or after t and blends from the one before it. Keys must be in ascending
// order and count at least 1. For kWave at t = 0.15 the fraction is 0.5, giving lift 2 and angle
// -2.
CompanionPose between(const Key* keys, int count, double t) {
  for (int i = 1; i < count; ++i) {
    if (t > keys[i].at) continue;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    // Two keys at the same time would divide by zero, so the later one is taken whole.
    const double f = b.at > a.at ? ease((t - a.at) / (b.at - a.at)) : 1;
    return {a.pose.lift + (b.pose.lift - a.pose.lift) * f, a.pose.angle + (b.pose.angle - a.pose.angle) * f,
            a.pose.scale + (b.pose.scale - a.pose.scale) * f};
  }
  return keys[count - 1].pose;
}

constexpr double kFloatMs = 4400, kWaveMs = 1300, kHopMs = 1100, kSwayMs = 2800;

// Between 1 px below and 6 px above its place, tilting from −0.6° to 0.8°.
constexpr Key kFloat[] = {{0, {-1, -0.6, 1}}, {0.5, {6, 0.8, 1}}, {1, {-1, -0.6, 1}}};
// To −4° rising 4 px at 30 %, to 3° rising 2 px at 65 %.
constexpr Key kWave[] = {{0, {0, 0, 1}}, {0.3, {4, -4, 1}}, {0.65, {2, 3, 1}}, {1, {0, 0, 1}}};
// Rising 11 px and growing to 102.5 % at 45 %.
constexpr Key kHop[] = {{0, {0, 0, 1}}, {0.45, {11, 0, 1.025}}, {1, {0, 0, 1}}};
// Between −1.5° and 1.5°, rising 3 px at the middle.
constexpr Key kSway[] = {{0, {0, -1.5, 1}}, {0.5, {3, 1.5, 1}}, {1, {0, -1.5, 1}}};

// Wraps into 0 up to but not including 1, with negative times held at 0: 5500 ms of a 4400 ms
// period gives 0.25.
double cycle(double ms, double period) { return std::fmod(std::max(ms, 0.0), period) / period; }

// An unknown name falls back to idle.
Mood moodNamed(const QString& name) {
  for (int i = 0; i < kMoodCount; ++i)
    if (moodName(static_cast<Mood>(i)) == name) return static_cast<Mood>(i);
  return Mood::idle;
}

}  // namespace

CompanionPose companionPose(Mood mood, double ms) {
  switch (mood) {
    case Mood::wave:
      if (ms < 2 * kWaveMs) return between(kWave, 4, cycle(ms, kWaveMs));
      // Subtracting the two finished waves starts the float at its first key.
      return between(kFloat, 3, cycle(ms - 2 * kWaveMs, kFloatMs));
    case Mood::happy:
      if (ms < 2 * kHopMs) return between(kHop, 3, cycle(ms, kHopMs));
      return between(kFloat, 3, cycle(ms - 2 * kHopMs, kFloatMs));
    case Mood::thinking:
      return between(kSway, 3, cycle(ms, kSwayMs));
    case Mood::idle:
      break;
  }
  return between(kFloat, 3, cycle(ms, kFloatMs));
}

// These limits must stay equal to those in companionPose, or the step rate would change at the
// wrong moment.
bool companionPoseQuick(Mood mood, double ms) {
  return (mood == Mood::wave && ms < 2 * kWaveMs) || (mood == Mood::happy && ms < 2 * kHopMs);
}

AuraPose companionAura(double ms) {
  constexpr double kBreathMs = 3800;
  const double t = cycle(ms, kBreathMs);
  // Folds the cycle into a rise and a fall: t = 0.25 and t = 0.75 both give f = 0.5, so opacity
  // 0.21 and scale 1.
  const double f = ease(t < 0.5 ? t * 2 : 2 - t * 2);
  return {0.14 + (0.28 - 0.14) * f, 0.92 + (1.08 - 0.92) * f};
}

CompanionMotion::CompanionMotion(QObject* parent) : QObject(parent) {
  monotonic_.start();
  // The clock must be set before the step below, which calls it.
  now_ = [this] { return static_cast<double>(monotonic_.elapsed()); };
  timer_.setTimerType(Qt::CoarseTimer);
  timer_.setInterval(kSlowStepMs);
  connect(&timer_, &QTimer::timeout, this, &CompanionMotion::step);
  step();
}

void CompanionMotion::setMood(const QString& name) {
  const Mood m = moodNamed(name);
  if (m == mood_) return;
  mood_ = m;
  // A new mood starts its movement from the beginning.
  moodStart_ = now_();
  emit moodChanged();
  step();
}

void CompanionMotion::setRunning(bool on) {
  if (on == timer_.isActive()) return;
  if (on) {
    timer_.start();
    // Refreshes at once instead of showing the old pose for a whole interval. Time spent stopped
    // still counts, as moodStart_ is not moved.
    step();
  } else {
    timer_.stop();
  }
  emit runningChanged();
}

void CompanionMotion::step() {
  const double now = now_();
  const double ms = now - moodStart_;
  const CompanionPose pose = companionPose(mood_, ms);
  const AuraPose aura = companionAura(now);
  // Set before the early return, so the rate follows the mood even when the pose is unchanged.
  timer_.setInterval(companionPoseQuick(mood_, ms) ? kQuickStepMs : kSlowStepMs);
  if (pose == pose_ && aura.opacity == aura_.opacity && aura.scale == aura_.scale) return;
  pose_ = pose;
  aura_ = aura;
  emit poseChanged();
}

}  // namespace lunobe::assistant
