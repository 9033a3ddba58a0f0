#pragma once
// The three weather operations, each asynchronous, each giving a value or a
// message for the user: search a place by name, take the current position,
// fetch the current weather of a location.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "weather_rules.h"

namespace lunobe::media {

// One running operation. It answers once, on a later turn of the event
// loop; after cancel() it never answers. It deletes itself when done.
class WeatherCall : public QObject {
  Q_OBJECT
 public:
  using Callback = std::function<void(const WeatherOutcome&)>;
  explicit WeatherCall(Callback done, QObject* parent = nullptr);
  ~WeatherCall() override;

  void cancel();
  bool finished() const { return settled_ || cancelled_; }

  // For the operation: the outcome (only the first counts; it is handed on
  // on a later turn, never from inside the call that started the
  // operation), and what to stop when cancelled.
  void finish(const WeatherOutcome& outcome);
  void setAbort(std::function<void()> abort) { abort_ = std::move(abort); }

 private:
  Callback done_;
  std::function<void()> abort_;
  bool settled_ = false;
  bool cancelled_ = false;
};

class WeatherApi {
 public:
  virtual ~WeatherApi() = default;
  // Gives {label, latitude, longitude}.
  virtual QPointer<WeatherCall> searchPlace(const QString& text, WeatherCall::Callback done) = 0;
  // Gives {label: "当前位置", latitude, longitude}.
  virtual QPointer<WeatherCall> currentPosition(WeatherCall::Callback done) = 0;
  // Gives the weather snapshot of the location.
  virtual QPointer<WeatherCall> fetchCurrent(const Json& location, WeatherCall::Callback done) = 0;
};

}  // namespace lunobe::media
