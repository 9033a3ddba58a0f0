/*
 * Keeps the cached snapshot fresh and derives the texts the views show. A change in settings,
 * cache or diaries runs update(), which recomputes the texts; a settings change also runs
 * evaluate(), which decides on fetching and on the timer. Results take the same way back:
 * refresh() writes the cache and lookupDone() the settings, and their change signals lead to those
 * two methods. One fetch and one lookup are tracked at a time, and starting another cancels the
 * one before.
 */
#include "weather_service.h"

#include <QDebug>

#include "persisted_value.h"
#include "qml_json.h"
#include "records.h"

namespace lunobe::media {

SystemRefreshTimer::SystemRefreshTimer(QObject* parent) : RefreshTimer(parent) {
  // Half an hour does not need to be exact to the millisecond.
  timer_.setTimerType(Qt::VeryCoarseTimer);
  connect(&timer_, &QTimer::timeout, this, &RefreshTimer::timeout);
}

WeatherService::WeatherService(WeatherValues values, WeatherApi* api, RefreshTimer* timer, bool refreshes,
                               QObject* parent)
    : WeatherControl(parent), values_(values), api_(api), timer_(timer), refreshes_(refreshes) {
  if (timer_) {
    timer_->setParent(this);
    connect(timer_, &RefreshTimer::timeout, this, &WeatherService::refresh);
  }
  for (PersistedValue* v : {values_.settings, values_.cache, values_.diaries})
    if (v) connect(v, &PersistedValue::changed, this, &WeatherService::update);
  // Qt runs slots in the order of connection, so update() has handled the new settings before
  // evaluate() may start a fetch.
  if (values_.settings) connect(values_.settings, &PersistedValue::changed, this, &WeatherService::evaluate);
  update();
  // The first fetch waits for the root to be built and the event loop to run.
  if (refreshes_) QMetaObject::invokeMethod(this, &WeatherService::evaluate, Qt::QueuedConnection);
}

// The callbacks capture this service, so running calls must be silenced before its members go.
WeatherService::~WeatherService() {
  if (fetch_) fetch_->cancel();
  if (lookup_) lookup_->cancel();
}

QVariant WeatherService::weatherNow() const { return values_.cache ? toVariant(values_.cache->value()) : QVariant(); }

QString WeatherService::refreshText() const { return loading_ ? weather_text::refreshing : weather_text::refresh; }

// The settings must not be null; evaluate() checks that first. The label is left out, so a new
// label alone starts no fetch.
WeatherService::Schedule WeatherService::scheduleNow() const {
  Schedule s;
  const Json& settings = values_.settings->value();
  s.live = truthyField(settings, "liveWeather");
  if (const Json* loc = usableLocation(settings)) {
    s.located = true;
    s.latitude = (*loc)["latitude"].get<double>();
    s.longitude = (*loc)["longitude"].get<double>();
  }
  return s;
}

void WeatherService::evaluate() {
  if (!refreshes_ || !values_.settings) return;
  const Schedule next = scheduleNow();
  // Settings also change for reasons unrelated to weather. Going on with an equal schedule would
  // fetch again and push the next timed refresh back.
  if (schedule_ && *schedule_ == next) return;
  schedule_ = next;
  // A fetch for a place that is no longer the location would label the
  // snapshot with the old place.
  if (fetch_) {
    const Json* lat = field(fetchLocation_, "latitude");
    const Json* lon = field(fetchLocation_, "longitude");
    // Turning live weather off does not cancel a fetch by itself: while the coordinates still
    // match, the fetch may finish and fill the cache.
    if (!next.located || !lat || !lon || lat->get<double>() != next.latitude || lon->get<double>() != next.longitude) {
      fetch_->cancel();
      // A cancelled call never answers, so its callback cannot clear the pointer and the loading
      // state; that happens here.
      fetch_ = nullptr;
      setLoading(false);
    }
  }
  if (timer_) timer_->stop();
  if (!next.live || !next.located) return;
  refresh();
  if (timer_) timer_->start(kRefreshIntervalMs);
}

// Live weather is not checked, only the location, so a direct call fetches even when the schedule
// is off.
void WeatherService::refresh() {
  if (!refreshes_ || !api_ || !values_.settings) return;
  const Json* loc = usableLocation(values_.settings->value());
  if (!loc) return;
  if (fetch_) fetch_->cancel();
  // A copy, because evaluate() later compares the running fetch with settings that may have moved
  // on.
  fetchLocation_ = *loc;
  setLoading(true);
  // The call answers on a later turn, so the callback's reset of fetch_ cannot come before this
  // assignment.
  fetch_ = api_->fetchCurrent(fetchLocation_, [this](const WeatherOutcome& o) {
    fetch_ = nullptr;
    if (o.ok) {
      if (values_.cache) values_.cache->set(o.value);
    } else {
      // A failed fetch leaves the cache alone, and the views keep the last snapshot.
      qWarning().noquote() << weather_text::refreshFailed << o.message;
    }
    setLoading(false);
  });
}

// Switching on needs a usable location, switching off does not. The fetch itself follows from the
// settings' change signal through evaluate().
bool WeatherService::setLiveWeather(bool on) {
  if (!values_.settings) return false;
  if (on && !usableLocation(values_.settings->value())) return false;
  values_.settings->update([on](const Json& s) {
    Json next = s;
    next["liveWeather"] = on;
    return repairSettings(next);
  });
  return true;
}

void WeatherService::searchPlace(const QString& text) {
  startLookup([this, text](WeatherCall::Callback done) { return api_->searchPlace(text, std::move(done)); });
}

void WeatherService::useCurrentPosition() {
  startLookup([this](WeatherCall::Callback done) { return api_->currentPosition(std::move(done)); });
}

void WeatherService::startLookup(const std::function<QPointer<WeatherCall>(WeatherCall::Callback)>& op) {
  if (!api_) return;
  // The newest lookup is the one the user waits for.
  if (lookup_) lookup_->cancel();
  lookupError_.clear();
  lookup_ = op([this](const WeatherOutcome& o) { lookupDone(o); });
  emit lookupChanged();
}

void WeatherService::lookupDone(const WeatherOutcome& outcome) {
  // Cleared before any signal goes out, so that listeners no longer find a running lookup.
  lookup_ = nullptr;
  if (outcome.ok) {
    const Json location = outcome.value;
    if (values_.settings)
      values_.settings->update([&location](const Json& s) {
        Json next = s;
        // Choosing a place also switches live weather on; both go in with one write, so evaluate()
        // sees them together.
        next["liveWeather"] = true;
        next["weatherLocation"] = location;
        return repairSettings(next);
      });
    emit lookupChanged();
    emit placeChosen(qs(location.value("label", Json(""))));
    return;
  }
  lookupError_ = outcome.message.isEmpty() ? weather_text::lookupFallback : outcome.message;
  emit lookupChanged();
}

void WeatherService::setLoading(bool on) {
  if (loading_ == on) return;
  loading_ = on;
  emit changed();
}

void WeatherService::update() {
  const Json null;
  const Json& settings = values_.settings ? values_.settings->value() : null;
  const Json& cache = values_.cache ? values_.cache->value() : null;
  const Json* today = values_.diaries ? field(values_.diaries->value(), dateKey().c_str()) : nullptr;
  WeatherTexts next = weatherTexts(settings, cache, today ? *today : null);
  const bool located = usableLocation(settings) != nullptr;
  const bool live = truthyField(settings, "liveWeather");
  // weatherNow follows the cache too; an unchanged cache changes nothing else.
  const bool cacheChanged = values_.cache && values_.cache->shared() != lastCache_;
  if (values_.cache) lastCache_ = values_.cache->shared();
  if (next == texts_ && located == hasLocation_ && live == live_ && !cacheChanged) return;
  texts_ = std::move(next);
  hasLocation_ = located;
  live_ = live;
  emit changed();
}

}  // namespace lunobe::media
