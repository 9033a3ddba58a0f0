#pragma once
// Live weather for one root: the snapshot cache and the texts made from it,
// the settings page's lookups, and, in the main window only, the refresh
// and its 30-minute schedule.
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

#include "json.h"
#include "weather_api.h"
#include "weather_control.h"

namespace lunobe {
class PersistedValue;
}

namespace lunobe::media {

// The schedule's clock: a repeating timer (tests replace it).
class RefreshTimer : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // (Re)starts the timer: a timeout every intervalMs from now on.
  virtual void start(int intervalMs) = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;

 signals:
  void timeout();
};

class SystemRefreshTimer final : public RefreshTimer {
  Q_OBJECT
 public:
  explicit SystemRefreshTimer(QObject* parent = nullptr);
  void start(int intervalMs) override { timer_.start(intervalMs); }
  void stop() override { timer_.stop(); }
  bool isActive() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

// The keys the service reads and writes, as a root holds them.
struct WeatherValues {
  PersistedValue* settings = nullptr;
  PersistedValue* cache = nullptr;
  PersistedValue* diaries = nullptr;  // for the floating label; may be absent
};

class WeatherService final : public lunobe::media::WeatherControl {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Attached to each main root.")

 public:
  static constexpr int kRefreshIntervalMs = 30 * 60 * 1000;

  // `api` outlives the service. The timer becomes the service's. Only a
  // service that `refreshes` (the main window's) ever fetches the weather.
  WeatherService(WeatherValues values, WeatherApi* api, RefreshTimer* timer, bool refreshes, QObject* parent = nullptr);
  ~WeatherService() override;

  bool refreshes() const { return refreshes_; }
  RefreshTimer* timer() const { return timer_; }

  QVariant weatherNow() const override;
  bool hasLocation() const override { return hasLocation_; }
  bool liveWeather() const override { return live_; }
  bool loading() const override { return loading_; }
  QString statusTitle() const override { return texts_.statusTitle; }
  QString statusDetail() const override { return texts_.statusDetail; }
  QString refreshText() const override;
  bool canRefresh() const override { return hasLocation_ && !loading_; }
  bool chipShown() const override { return texts_.chipShown; }
  QString chipText() const override { return texts_.chipText; }
  QString chipPlace() const override { return texts_.chipPlace; }
  QString chipTooltip() const override { return texts_.chipTooltip; }
  QString floatingLabel() const override { return texts_.floatingLabel; }
  bool lookupBusy() const override { return lookup_ != nullptr; }
  QString lookupError() const override { return lookupError_; }
  QString creditText() const override { return weather_text::credit; }
  QString creditUrl() const override { return weather_text::creditUrl; }

  void searchPlace(const QString& text) override;
  void useCurrentPosition() override;
  void refresh() override;
  bool setLiveWeather(bool on) override;

  // Today is another day: the floating label may read another diary entry.
  void dayChanged() { update(); }

 private:
  struct Schedule {
    bool live = false;
    bool located = false;
    double latitude = 0;
    double longitude = 0;
    bool operator==(const Schedule&) const = default;
  };
  Schedule scheduleNow() const;
  // Starts the schedule over when live weather or the coordinates changed.
  void evaluate();
  void update();
  void setLoading(bool on);
  void startLookup(const std::function<QPointer<WeatherCall>(WeatherCall::Callback)>& op);
  void lookupDone(const WeatherOutcome& outcome);

  WeatherValues values_;
  WeatherApi* api_;
  RefreshTimer* timer_;
  bool refreshes_;
  std::optional<Schedule> schedule_;
  QPointer<WeatherCall> fetch_;
  Json fetchLocation_;
  QPointer<WeatherCall> lookup_;
  QString lookupError_;
  bool loading_ = false;
  bool hasLocation_ = false;
  bool live_ = false;
  WeatherTexts texts_;
  std::shared_ptr<const Json> lastCache_;
};

}  // namespace lunobe::media
