#pragma once
// The focus timer's state machine over the stored focus record. Pure functions;
// `nowMs` is passed in so callers take the clock once per step.
#include <QString>

#include "json.h"

namespace lunobe::tasks {

// Seconds left: `remaining` unless running with an end instant, then the
// whole seconds to the end, rounded up and never below 0.
double remainingSeconds(const Json& state, qint64 nowMs);
// The full length of a phase: 1500 s for "focus", 300 s for "break".
int phaseLength(const QString& mode);
QString modeOf(const Json& state);
bool isRunning(const Json& state);
bool isAwaiting(const Json& state);

struct PhaseEnd {
  Json next;
  QString title;
  QString description;
  bool manual = false;
};
// The transition at the end of the state's phase, noticed at `nowMs`.
PhaseEnd finishPhase(const Json& state, qint64 nowMs);
// Whether the main window's tick ends the phase now.
bool phaseOver(const Json& state, qint64 nowMs);
// Whether `state` is still the run a notice was shown for (`noticed`, the
// state its phase end left). A start, pause, switch or phase choice, here or
// in another window, changes it; a new transition rule or counters do not.
bool sameRun(const Json& noticed, const Json& state);

// The switch after a manual end: the other phase, ready, full length.
Json switchPhase(const Json& state);
// Start, pause or switch, by the state.
Json toggleFocus(const Json& state, qint64 nowMs);
// True when toggling would start a phase (ready or paused).
bool toggleStarts(const Json& state);
// A chosen phase, reset to its full length and not running.
Json setFocusMode(const Json& state, const QString& mode);
Json setTransitionMode(const Json& state, const QString& mode);

}  // namespace lunobe::tasks
