#pragma once
// The weather operations over HTTP (Open-Meteo's geocoding and forecast
// services) and the platform's position source.
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

#include "weather_api.h"

class QGeoPositionInfoSource;
class QNetworkAccessManager;

namespace lunobe::media {

struct WeatherClientOptions {
  WeatherHosts hosts = WeatherHosts::fromEnvironment();
  // A request that has not fully answered by then is given up.
  int requestTimeoutMs = 15000;
  qint64 maxAnswerBytes = kMaxAnswerBytes;
  int positionTimeoutMs = 12000;
  qint64 positionMaxAgeMs = 1800000;
  // Makes a position source (nullptr: the platform has none). The default
  // asks for the platform's default source.
  std::function<QGeoPositionInfoSource*(QObject* parent)> positionSource;
};

class WeatherClient final : public QObject, public WeatherApi {
  Q_OBJECT
 public:
  explicit WeatherClient(WeatherClientOptions options = {}, QObject* parent = nullptr);
  ~WeatherClient() override;

  const WeatherClientOptions& options() const { return options_; }

  QPointer<WeatherCall> searchPlace(const QString& text, WeatherCall::Callback done) override;
  QPointer<WeatherCall> currentPosition(WeatherCall::Callback done) override;
  QPointer<WeatherCall> fetchCurrent(const Json& location, WeatherCall::Callback done) override;

  // What came back for one GET.
  struct Answer {
    enum Kind { Body, Status, Transport, TimedOut, TooLarge } kind = Transport;
    int status = 0;
    QByteArray body;
    QString error;  // the transport's own text
  };
  // A GET whose answer is read into memory up to the size limit.
  QPointer<WeatherCall> get(const QUrl& url, WeatherCall::Callback done,
                            std::function<WeatherOutcome(const Answer&)> read);

 private:
  QNetworkAccessManager* network();

  WeatherClientOptions options_;
  QNetworkAccessManager* network_ = nullptr;
};

}  // namespace lunobe::media
