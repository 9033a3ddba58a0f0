/*
 * Answers from the clock last given to set, or from the system clock while that pointer is null;
 * set takes no ownership, so the clock must outlive its use.
 */
#include "clock.h"

#include <atomic>

namespace lunobe {
namespace {
const Clock kSystem;
std::atomic<const Clock*> gClock{nullptr};
}  // namespace

qint64 Clock::nowMs() const { return QDateTime::currentMSecsSinceEpoch(); }
QTimeZone Clock::zone() const { return QTimeZone::systemTimeZone(); }

const Clock& Clock::get() {
  const Clock* c = gClock.load(std::memory_order_acquire);
  return c ? *c : kSystem;
}

void Clock::set(const Clock* clock) { gClock.store(clock, std::memory_order_release); }

}  // namespace lunobe
