/*
 * Replaces the weather service with a plain record that a test fills and reads back. The getters
 * answer from one shared State, and set() swaps that state and signals the views to read it again.
 * Requests from the views go the other way, into a list of calls, and of these only the live
 * switch also changes the state.
 */
#pragma once
// Live weather as a view sees it, with every text set by the test: what the
// views show comes from the control, whatever made it.
#include <QStringList>

#include "weather_control.h"

namespace lunobe::test {

class FakeWeather final : public media::WeatherControl {
 public:
  // The defaults describe a start with no city set, live weather off and no chip.
  struct State {
    QVariant now;
    bool hasLocation = false;
    bool live = false;
    bool loading = false;
    QString statusTitle = QStringLiteral("尚未设置城市");
    QString statusDetail = QStringLiteral("设置后会同步到顶部与悬浮窗");
    bool chipShown = false;
    QString chipText, chipPlace, chipTooltip;
    QString floatingLabel = QStringLiteral("天气待记录");
    bool lookupBusy = false;
    QString lookupError;
  } s;
  // What the views asked for, in order ("search 杭州", "position", "refresh", "live on").
  QStringList calls;

  using WeatherControl::WeatherControl;
  // Replaces the whole state, so a field the caller leaves out returns to its default. Both
  // signals go out whatever differs, since nothing compares the old state with the new.
  void set(const State& next) {
    s = next;
    emit changed();
    emit lookupChanged();
  }

  QVariant weatherNow() const override { return s.now; }
  bool hasLocation() const override { return s.hasLocation; }
  bool liveWeather() const override { return s.live; }
  bool loading() const override { return s.loading; }
  QString statusTitle() const override { return s.statusTitle; }
  QString statusDetail() const override { return s.statusDetail; }
  QString refreshText() const override { return s.loading ? QStringLiteral("更新中") : QStringLiteral("刷新"); }
  // Derived rather than set: a test enables refreshing by giving a location and leaving loading
  // false.
  bool canRefresh() const override { return s.hasLocation && !s.loading; }
  bool chipShown() const override { return s.chipShown; }
  QString chipText() const override { return s.chipText; }
  QString chipPlace() const override { return s.chipPlace; }
  QString chipTooltip() const override { return s.chipTooltip; }
  QString floatingLabel() const override { return s.floatingLabel; }
  bool lookupBusy() const override { return s.lookupBusy; }
  QString lookupError() const override { return s.lookupError; }
  QString creditText() const override { return QStringLiteral("Weather data by Open-Meteo · CC BY 4.0"); }
  QString creditUrl() const override { return QStringLiteral("https://open-meteo.com/"); }

  // Only noted: no search runs and lookupBusy stays as it was, so a test shows progress or an
  // error through set().
  void searchPlace(const QString& text) override { calls << QStringLiteral("search ") + text; }
  void useCurrentPosition() override { calls << QStringLiteral("position"); }
  void refresh() override { calls << QStringLiteral("refresh"); }
  bool setLiveWeather(bool on) override {
    // Noted before the check, so a refused attempt is in the list too.
    calls << (on ? QStringLiteral("live on") : QStringLiteral("live off"));
    // Turning on without a location returns false and leaves state and signals alone; turning off
    // is accepted either way.
    if (on && !s.hasLocation) return false;
    s.live = on;
    emit changed();
    return true;
  }
};

}  // namespace lunobe::test
