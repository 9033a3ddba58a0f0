#pragma once
// One source of "now" for every rule that depends on time, so tests can set it.
#include <QDateTime>
#include <QTimeZone>

namespace lunobe {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual qint64 nowMs() const;
  virtual QTimeZone zone() const;

  QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs(), zone()); }
  QDateTime local(qint64 ms) const { return QDateTime::fromMSecsSinceEpoch(ms, zone()); }

  static const Clock& get();
  // Replaces the clock for the whole process (tests); nullptr restores the system clock.
  static void set(const Clock* clock);
};

// A clock that stands still until moved.
class FixedClock : public Clock {
 public:
  explicit FixedClock(qint64 ms, QTimeZone tz = QTimeZone::utc()) : ms_(ms), tz_(tz) {}
  qint64 nowMs() const override { return ms_; }
  QTimeZone zone() const override { return tz_; }
  void setMs(qint64 ms) { ms_ = ms; }
  void advance(qint64 ms) { ms_ += ms; }
  void setZone(QTimeZone tz) { tz_ = tz; }

 private:
  qint64 ms_;
  QTimeZone tz_;
};

// Installs a clock for the lifetime of a scope.
class ScopedClock {
 public:
  explicit ScopedClock(const Clock& c) { Clock::set(&c); }
  ~ScopedClock() { Clock::set(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace lunobe
