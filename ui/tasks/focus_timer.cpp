/*
 * Runs the focus record in the root's Focus area against the clock and derives the displayed
 * times, labels and icons from it on request. User actions and phase ends write the area; its
 * changed signal leads to sync, which starts or stops the half-second tick and tells the views.
 * The tick does not count down: the seconds come from the clock, so late ticks add no drift. A
 * phase end also leaves a notice, tied to the record as it stood after the transition.
 */
#include "focus_timer.h"

#include "clock.h"
#include "focus_rules.h"
#include "main_root.h"
#include "qml_json.h"
#include "records.h"
#include "reminders.h"

namespace lunobe::tasks {
namespace {
double num(const Json& state, const char* key) {
  const Json* v = field(state, key);
  return v && v->is_number() ? v->get<double>() : 0;
}
}  // namespace

FocusTimer::FocusTimer(MainRoot* root, Store& store) : QObject(root), root_(root), store_(store) {
  tick_.setInterval(500);
  connect(&tick_, &QTimer::timeout, this, &FocusTimer::tick);
  noticeTimer_.setSingleShot(true);
  noticeTimer_.setInterval(8000);
  connect(&noticeTimer_, &QTimer::timeout, this, &FocusTimer::closeNotice);
  connect(root->area(Focus), &PersistedValue::changed, this, &FocusTimer::sync);
  // A record that is already running when the timer is created brings no change signal, so the
  // tick is started here.
  lastRunning_ = isRunning(state());
  if (lastRunning_) tick_.start();
}

const Json& FocusTimer::state() const { return root_->area(Focus)->value(); }
QVariantMap FocusTimer::stateMap() const { return toVariant(state()).toMap(); }

bool FocusTimer::setting(const char* name) const { return truthyField(root_->area(Settings)->value(), name); }

void FocusTimer::sync() {
  // The notice is about the run it was shown for; once that run is started,
  // paused, switched or reset anywhere (also in another window through the
  // store), it has nothing left to say, and its switch would act on a newer
  // state.
  if (notice_.is_object() && !sameRun(noticeState_, state())) closeNotice();
  const bool run = isRunning(state());
  // Starting an active QTimer would restart its interval, so changes during a run leave it alone.
  if (run && !tick_.isActive()) tick_.start();
  if (!run) tick_.stop();
  emit stateChanged();
  // Forced, because the ring can change while the seconds do not: going from a focus phase paused
  // at 300 s to a fresh break keeps 300, but moves the share from 0.2 to 1.
  refreshTime(true);
  // Signals only a real start or stop; an automatic transition goes from running to running and
  // stays silent here.
  if (run != lastRunning_) {
    lastRunning_ = run;
    emit focusRunningChanged(run);
  }
}

void FocusTimer::refreshTime(bool force) {
  const double s = seconds();
  // Two ticks fall in each second, so one that finds the same whole second emits nothing.
  if (!force && s == shownSeconds_) return;
  shownSeconds_ = s;
  emit timeChanged();
}

void FocusTimer::tick() {
  refreshTime(false);
  // A root in floating mode only refreshes its time and leaves the phase end alone, so it does not
  // count the session too.
  if (root_->floatingMode()) return;
  const qint64 now = Clock::get().nowMs();
  const Json latest = state();
  if (!phaseOver(latest, now)) return;
  PhaseEnd end = finishPhase(latest, now);
  // Stored before the notice is shown, since showNotice takes state() as the run the notice
  // belongs to; with the old state, the next sync would close it. The new record is either stopped
  // or ends in the future, so the following tick does not end the same phase again.
  root_->area(Focus)->set(end.next);
  emit phaseEnded(end.title, end.manual);
  // The setting silences the notice and the reminder only; the transition and phaseEnded have
  // already happened.
  if (!setting("notifications")) return;
  Json record = Json::object();
  record["id"] = now;
  record["kind"] = "focus";
  record["title"] = ss(end.title);
  record["description"] = ss(end.description);
  record["manual"] = end.manual;
  record["createdAt"] = isoFromMs(now);
  showNotice(record);
  raiseReminder(store_, root_, root_->bridge(), record, setting("reminderSound"));
}

void FocusTimer::showNotice(Json notice) {
  notice_ = std::move(notice);
  noticeState_ = state();
  // A manual notice stays until it is closed, as the user has to confirm the switch; an automatic
  // one closes itself after 8 seconds.
  if (truthyField(notice_, "manual"))
    noticeTimer_.stop();
  else
    noticeTimer_.start();  // a newer notice restarts the count
  emit noticeChanged();
}

void FocusTimer::closeNotice() {
  noticeTimer_.stop();
  // With no notice up there is nothing to clear, and noticeChanged is not emitted.
  if (notice_.is_null()) return;
  notice_ = nullptr;
  noticeState_ = nullptr;
  emit noticeChanged();
}

void FocusTimer::onToggleFocus() {
  closeNotice();
  // Asked before the update, while the state still tells whether this toggle starts a phase; a
  // pause or a switch does not request permission.
  if (toggleStarts(state()) && setting("notifications")) requestNotificationPermission();
  const qint64 now = Clock::get().nowMs();
  root_->area(Focus)->update([now](const Json& s) { return toggleFocus(s, now); });
}

void FocusTimer::onSetMode(const QString& mode) {
  closeNotice();
  root_->area(Focus)->update([&mode](const Json& s) { return setFocusMode(s, mode); });
}

// Leaves the notice open, unlike the two actions above: the transition rule is not among the
// fields sameRun compares.
void FocusTimer::onTransitionMode(const QString& mode) {
  root_->area(Focus)->update([&mode](const Json& s) { return setTransitionMode(s, mode); });
}

QString FocusTimer::mode() const { return modeOf(state()); }
QString FocusTimer::transitionMode() const {
  const Json* t = field(state(), "transitionMode");
  return t && t->is_string() && t->get<std::string>() == "auto" ? QStringLiteral("auto") : QStringLiteral("manual");
}
bool FocusTimer::running() const { return isRunning(state()); }
bool FocusTimer::awaiting() const { return isAwaiting(state()); }
double FocusTimer::completedSessions() const { return num(state(), "completedSessions"); }
double FocusTimer::focusMinutes() const { return num(state(), "focusMinutes"); }
double FocusTimer::seconds() const { return remainingSeconds(state(), Clock::get().nowMs()); }
QString FocusTimer::timeText() const { return qs(formatClock(seconds())); }
double FocusTimer::ringShare() const {
  // A phase awaiting its switch shows an empty ring whatever remaining holds. Otherwise 750 s left
  // of a 1500 s focus phase gives 0.5, and the result is clamped because the stored remaining may
  // exceed the phase length.
  if (awaiting()) return 0;
  double share = seconds() / phaseLength(mode());
  return share < 0 ? 0 : share > 1 ? 1 : share;
}

QString FocusTimer::phaseTitle() const {
  return mode() == QLatin1String("focus") ? QStringLiteral("专注时段") : QStringLiteral("休息时段");
}
QString FocusTimer::ringStatus() const {
  if (awaiting()) return QStringLiteral("等待手动切换");
  if (running()) return QStringLiteral("正在计时");
  return QStringLiteral("准备开始");
}
QString FocusTimer::buttonIcon() const {
  if (running()) return QStringLiteral("pause");
  if (awaiting()) return QStringLiteral("chevron");
  return QStringLiteral("play");
}
QString FocusTimer::buttonLabel() const {
  const bool focus = mode() == QLatin1String("focus");
  if (running()) return QStringLiteral("暂停");
  // The mode is still that of the ended phase, so the label names the opposite one: after focus it
  // offers the break.
  if (awaiting()) return QStringLiteral("切换至") + (focus ? QStringLiteral("休息") : QStringLiteral("专注"));
  return focus ? QStringLiteral("开始专注") : QStringLiteral("开始休息");
}
QString FocusTimer::transitionHint() const {
  return transitionMode() == QLatin1String("auto") ? QStringLiteral("到时提醒，并自动开始下一阶段")
                                                   : QStringLiteral("到时提醒，等待你确认切换");
}
QString FocusTimer::statusKind() const {
  if (awaiting()) return QStringLiteral("awaiting");
  if (running()) return QStringLiteral("running");
  return QStringLiteral("idle");
}
QString FocusTimer::sidebarLabel() const {
  if (awaiting()) return QStringLiteral("等待切换");
  if (running()) return mode() == QLatin1String("focus") ? QStringLiteral("正在专注") : QStringLiteral("正在休息");
  return QStringLiteral("专注计时");
}
QString FocusTimer::sidebarIcon() const { return buttonIcon(); }
QString FocusTimer::stripLabel() const {
  return mode() == QLatin1String("focus") ? QStringLiteral("专注") : QStringLiteral("休息");
}
// Shows play while awaiting a switch too, where buttonIcon shows a chevron.
QString FocusTimer::stripIcon() const { return running() ? QStringLiteral("pause") : QStringLiteral("play"); }

QString FocusTimer::noticeTitle() const {
  // notice_ is null when no notice is up, and value() needs an object, so the check comes first;
  // both cases fall back to an empty title.
  return qs(notice_.is_object() ? notice_.value("title", Json("")) : Json(""));
}
QString FocusTimer::noticeDescription() const {
  return qs(notice_.is_object() ? notice_.value("description", Json("")) : Json(""));
}
bool FocusTimer::noticeManual() const { return truthyField(notice_, "manual"); }
QString FocusTimer::noticeLabel() const {
  return noticeManual() ? QStringLiteral("需要你的确认") : QStringLiteral("已自动切换");
}

}  // namespace lunobe::tasks
