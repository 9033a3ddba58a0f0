#pragma once
// Weather rules without a network: the requests' addresses, reading the
// answers, the condition texts and the texts the views show.
#include <QString>
#include <QUrl>

#include <optional>
#include <string_view>

#include "json.h"

namespace lunobe::media {

// Where the two services live; the environment may point them elsewhere
// (tests talk to a local server).
struct WeatherHosts {
  QUrl geocoding;
  QUrl forecast;
  // LUNOBE_WEATHER_GEOCODING_URL and LUNOBE_WEATHER_FORECAST_URL, or the
  // public hosts. A value that is not an http(s) address is ignored.
  static WeatherHosts fromEnvironment();
};
inline constexpr const char* kGeocodingHostDefault = "https://geocoding-api.open-meteo.com";
inline constexpr const char* kForecastHostDefault = "https://api.open-meteo.com";

// Answers larger than this are refused unread.
inline constexpr qint64 kMaxAnswerBytes = 1 << 20;

// The condition text of a weather code ("天气变化中" for codes not listed).
QString weatherCondition(double code);

// name · admin1 · country, without empty or repeated parts.
QString placeLabel(const QString& name, const QString& admin1, const QString& country);

// A number as plain decimal text (shortest form that reads back the same,
// never in exponent form).
QString decimalText(double value);

// The search text as the request sends it, or nothing when it is too short.
std::optional<QString> searchName(const QString& typed);

// The requests. The typed text only ever becomes a query value.
QUrl geocodingUrl(const QUrl& base, const QString& name);
QUrl forecastUrl(const QUrl& base, double latitude, double longitude);

// An operation's outcome: a value, or the message for the user.
struct WeatherOutcome {
  bool ok = false;
  Json value;       // the location or the snapshot
  QString message;  // why it failed
  static WeatherOutcome success(Json v) { return {true, std::move(v), {}}; }
  static WeatherOutcome failure(QString m) { return {false, nullptr, std::move(m)}; }
};

// The body of a successful geocoding answer as a location (label,
// latitude, longitude).
WeatherOutcome readGeocodingAnswer(std::string_view body);
// The body of a successful forecast answer as a snapshot of `location`,
// made at `updatedAt`.
WeatherOutcome readForecastAnswer(std::string_view body, const Json& location, const std::string& updatedAt);

// A JSON text, or nothing when it is not JSON or nests deeper than is sane
// for these answers.
std::optional<Json> parseAnswer(std::string_view body);

// The location of a settings record when it is usable (label text,
// numeric coordinates), else nothing.
const Json* usableLocation(const Json& settings);

// What the views show, from the settings record, the cached snapshot and
// today's diary entry.
struct WeatherTexts {
  bool chipShown = false;
  QString chipText;  // "{condition} {temperature}°"
  QString chipPlace;
  QString chipTooltip;
  QString floatingLabel;
  QString statusTitle;
  QString statusDetail;
  bool operator==(const WeatherTexts&) const = default;
};
WeatherTexts weatherTexts(const Json& settings, const Json& snapshot, const Json& todayDiary);

// Messages.
namespace weather_text {
inline const QString tooShort = QStringLiteral("请输入至少两个字的城市名称");
inline const QString searchUnavailable = QStringLiteral("暂时无法搜索城市，请稍后再试");
inline const QString notFound = QStringLiteral("没有找到这个城市，请换一个名称");
inline const QString noPositioning = QStringLiteral("当前系统不支持自动定位，请输入城市名称");
inline const QString positionFailed = QStringLiteral("无法读取当前位置，请允许定位或手动输入城市");
inline const QString forecastUnavailable = QStringLiteral("实时天气暂时不可用");
inline const QString badForecast = QStringLiteral("天气数据格式异常");
inline const QString refreshFailed = QStringLiteral("无法更新实时天气");
inline const QString lookupFallback = QStringLiteral("无法更新天气位置");
inline const QString currentPosition = QStringLiteral("当前位置");
inline const QString refresh = QStringLiteral("刷新");
inline const QString refreshing = QStringLiteral("更新中");
inline const QString credit = QStringLiteral("Weather data by Open-Meteo · CC BY 4.0");
inline const QString creditUrl = QStringLiteral("https://open-meteo.com/");
}  // namespace weather_text

}  // namespace lunobe::media
