/*
 * Works out each step of the focus timer by copying the record and overwriting the fields that
 * step concerns, so the others carry over. While a phase runs, endAt decides the seconds left;
 * while it is stopped, remaining does. A phase that ends manually keeps its own mode and waits;
 * toggleFocus then goes through switchPhase, which leaves the next phase stopped, so starting it
 * takes a further toggle.
 */
#include "focus_rules.h"

#include <algorithm>
#include <cmath>

namespace lunobe::tasks {
namespace {

// Whole values below 9e15, where a double still holds integers exactly, are stored as integers:
// 1500.0 becomes 1500. The limit also keeps the cast within int64_t.
Json number(double v) {
  if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 9e15) return static_cast<int64_t>(v);
  return v;
}

double remainingField(const Json& state) {
  const Json* r = field(state, "remaining");
  return r && r->is_number() ? r->get<double>() : 0;
}

QString otherMode(const QString& mode) {
  return mode == QLatin1String("focus") ? QStringLiteral("break") : QStringLiteral("focus");
}

}  // namespace

QString modeOf(const Json& state) {
  const Json* m = field(state, "mode");
  return m && m->is_string() && m->get<std::string>() == "break" ? QStringLiteral("break") : QStringLiteral("focus");
}

bool isRunning(const Json& state) { return truthyField(state, "running"); }
bool isAwaiting(const Json& state) { return truthyField(state, "awaitingTransition"); }

int phaseLength(const QString& mode) { return mode == QLatin1String("break") ? 300 : 1500; }

double remainingSeconds(const Json& state, qint64 nowMs) {
  const Json* end = field(state, "endAt");
  if (!isRunning(state) || !end || !end->is_number()) return remainingField(state);
  // With 1001 ms to go this gives 2, with 1000 ms it gives 1, and 0 comes only once endAt is
  // reached, the same instant at which phaseOver turns true.
  return std::max(0.0, std::ceil((end->get<double>() - static_cast<double>(nowMs)) / 1000.0));
}

bool phaseOver(const Json& state, qint64 nowMs) {
  const Json* end = field(state, "endAt");
  return isRunning(state) && end && end->is_number() && end->get<double>() <= static_cast<double>(nowMs);
}

bool sameRun(const Json& noticed, const Json& state) {
  for (const char* key : {"mode", "running", "awaitingTransition", "remaining", "endAt"}) {
    const Json* a = field(noticed, key);
    const Json* b = field(state, key);
    if ((a == nullptr) != (b == nullptr) || (a && *a != *b)) return false;
  }
  return true;
}

PhaseEnd finishPhase(const Json& state, qint64 nowMs) {
  const QString ended = modeOf(state);
  const bool wasFocus = ended == QLatin1String("focus");
  const QString nextMode = otherMode(ended);
  const int length = phaseLength(nextMode);
  const Json* ts = field(state, "transitionMode");
  const bool automatic = ts && ts->is_string() && ts->get<std::string>() == "auto";

  PhaseEnd out;
  out.next = state;
  if (wasFocus) {
    const Json* s = field(state, "completedSessions");
    const Json* m = field(state, "focusMinutes");
    // A missing or non-numeric counter starts from 0. The 25 minutes below are the 1500 s of a
    // full focus phase.
    out.next["completedSessions"] = number((s && s->is_number() ? s->get<double>() : 0) + 1);
    out.next["focusMinutes"] = number((m && m->is_number() ? m->get<double>() : 0) + 25);
  }
  if (automatic) {
    out.next["mode"] = ss(nextMode);
    out.next["running"] = true;
    // Timed from the moment the end was noticed, not from the old endAt, so a late tick does not
    // shorten the next phase: noticed at 1,000,000 ms, a break ends at 1,300,000.
    out.next["endAt"] = nowMs + qint64(length) * 1000;
    out.next["remaining"] = length;
    out.next["awaitingTransition"] = false;
  } else {
    // mode stays that of the ended phase, because switchPhase finds the next one by flipping it.
    out.next["running"] = false;
    out.next["endAt"] = nullptr;
    out.next["remaining"] = 0;
    out.next["awaitingTransition"] = true;
  }
  out.manual = !automatic;
  out.title = wasFocus ? QStringLiteral("专注完成") : QStringLiteral("休息结束");
  if (wasFocus)
    out.description = automatic ? QStringLiteral("提醒已送达，正在自动进入五分钟休息。")
                                : QStringLiteral("计时已停止，请确认后切换到休息。");
  else
    out.description = automatic ? QStringLiteral("提醒已送达，正在自动开始下一轮专注。")
                                : QStringLiteral("休息结束，请确认后切换到下一轮专注。");
  return out;
}

Json switchPhase(const Json& state) {
  const QString next = otherMode(modeOf(state));
  Json out = state;
  out["mode"] = ss(next);
  out["running"] = false;
  out["endAt"] = nullptr;
  out["remaining"] = phaseLength(next);
  out["awaitingTransition"] = false;
  return out;
}

bool toggleStarts(const Json& state) { return !isRunning(state) && !isAwaiting(state); }

Json toggleFocus(const Json& state, qint64 nowMs) {
  if (isAwaiting(state)) return switchPhase(state);
  Json out = state;
  if (isRunning(state)) {
    out["running"] = false;
    // A pause keeps whole seconds, rounded up: 61.2 s left is stored as 62, and the next start
    // puts endAt 62,000 ms ahead.
    out["remaining"] = number(remainingSeconds(state, nowMs));
    out["endAt"] = nullptr;
    return out;
  }
  out["running"] = true;
  out["endAt"] = number(static_cast<double>(nowMs) + remainingField(state) * 1000.0);
  return out;
}

Json setFocusMode(const Json& state, const QString& mode) {
  const QString m = mode == QLatin1String("break") ? QStringLiteral("break") : QStringLiteral("focus");
  Json out = state;
  out["mode"] = ss(m);
  out["running"] = false;
  out["endAt"] = nullptr;
  out["remaining"] = phaseLength(m);
  out["awaitingTransition"] = false;
  return out;
}

// The rule is read when a phase ends, so a running phase keeps its time and one already awaiting a
// switch stays that way.
Json setTransitionMode(const Json& state, const QString& mode) {
  Json out = state;
  out["transitionMode"] = mode == QLatin1String("auto") ? "auto" : "manual";
  return out;
}

}  // namespace lunobe::tasks
