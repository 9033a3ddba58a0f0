/*
 * Turns typed text, coordinates and service answers into request addresses, JSON values and the
 * texts the views show; no request is sent from here. A place name passes from searchName through
 * geocodingUrl and readGeocodingAnswer to a location with label, latitude and longitude. That
 * location feeds forecastUrl and readForecastAnswer, which gives the snapshot that weatherTexts
 * turns into wording. Both readers go through parseAnswer and answer with a WeatherOutcome, either
 * the value or a message for the user. The functions keep no state between calls; only the hosts
 * come from outside, through environment variables.
 */
#include "weather_rules.h"

#include <QDebug>
#include <QUrlQuery>

#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>

namespace lunobe::media {
namespace {

// Math.round: halves go up, also below zero.
QString rounded(double v) { return QString::number(static_cast<long long>(std::floor(v + 0.5))); }

// A field of another type counts as missing, so a stored string such as "21" gives the fallback,
// not 21.
double numberOr(const Json& map, const char* key, double fallback) {
  const Json* v = field(map, key);
  return v && v->is_number() ? v->get<double>() : fallback;
}

// A number as JavaScript's String() writes it.
QString numberText(const Json& v) { return QString::fromStdString(stringify(v)); }

QUrl withPath(const QUrl& base, const char* path) {
  QUrl url = base;
  QString p = url.path();
  while (p.endsWith(QLatin1Char('/'))) p.chop(1);
  url.setPath(p + QLatin1String(path));
  return url;
}

// Values go in percent-encoded, so that '+', '&', '#' and '%' in them stay
// part of the value (the query would leave '+' bare otherwise).
void addValue(QUrlQuery& q, const char* key, const QString& value) {
  q.addQueryItem(QLatin1String(key), QString::fromLatin1(QUrl::toPercentEncoding(value)));
}

// An unset and an empty variable both give the fallback silently; only a set but unusable value is
// logged. A path is allowed, since withPath appends to it, but a query would be replaced by the
// builders' setQuery and a fragment would stay on every request.
QUrl hostFrom(const char* variable, const char* fallback) {
  const QString text = qEnvironmentVariable(variable);
  if (!text.isEmpty()) {
    QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty() && !url.hasQuery() && !url.hasFragment())
      return url;
    qWarning().noquote() << variable << "is not an http(s) address; using" << fallback;
  }
  return QUrl(QString::fromLatin1(fallback));
}

// The list only refers to its numbers, which live as long as the row the braces initialise. A
// copied row still points at the numbers of the row it came from.
struct CodeRow {
  std::initializer_list<int> codes;
  const char* condition;
};

}  // namespace

WeatherHosts WeatherHosts::fromEnvironment() {
  return {hostFrom("LUNOBE_WEATHER_GEOCODING_URL", kGeocodingHostDefault),
          hostFrom("LUNOBE_WEATHER_FORECAST_URL", kForecastHostDefault)};
}

QString weatherCondition(double code) {
  static const std::array<CodeRow, 8> rows{{
      {{0}, "晴"},
      {{1, 2}, "晴间多云"},
      {{3}, "阴"},
      {{45, 48}, "雾"},
      {{51, 53, 55, 56, 57}, "毛毛雨"},
      {{61, 63, 65, 66, 67, 80, 81, 82}, "雨"},
      {{71, 73, 75, 77, 85, 86}, "雪"},
      {{95, 96, 99}, "雷雨"},
  }};
  // The match is exact, as doubles: 61.0 finds the row of 61, while 61.5 or an unlisted code such
  // as 4 falls through to the general text.
  for (const CodeRow& row : rows)
    for (int c : row.codes)
      if (code == c) return QString::fromUtf8(row.condition);
  return QStringLiteral("天气变化中");
}

// Empty parts and repeats are dropped, so a city named like its region appears once: "北京", "北京",
// "中国" gives "北京 · 中国".
QString placeLabel(const QString& name, const QString& admin1, const QString& country) {
  QStringList parts;
  for (const QString& p : {name, admin1, country})
    if (!p.isEmpty() && !parts.contains(p)) parts << p;
  return parts.join(QStringLiteral(" · "));
}

QString decimalText(double value) {
  // Also catches negative zero, which would otherwise be written "-0".
  if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
  std::array<char, 400> buf{};
  // Fixed format without a precision writes the shortest digits that read back as the same double,
  // and no exponent: 0.00001 stays "0.00001" instead of "1e-05". The largest double needs 309
  // digits, which the buffer holds.
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
  if (ec != std::errc()) return QString::number(value, 'f', 6);
  return QString::fromLatin1(buf.data(), static_cast<int>(end - buf.data()));
}

std::optional<QString> searchName(const QString& typed) {
  QString name = jsTrim(typed);
  // Counted after trimming and in UTF-16 units: " a " is refused, "北京" passes.
  if (name.size() < 2) return std::nullopt;
  return name;
}

QUrl geocodingUrl(const QUrl& base, const QString& name) {
  QUrl url = withPath(base, "/v1/search");
  QUrlQuery q;
  addValue(q, "name", name);
  // One result is enough, as readGeocodingAnswer looks only at the first.
  addValue(q, "count", QStringLiteral("1"));
  addValue(q, "language", QStringLiteral("zh"));
  addValue(q, "format", QStringLiteral("json"));
  url.setQuery(q);
  return url;
}

QUrl forecastUrl(const QUrl& base, double latitude, double longitude) {
  QUrl url = withPath(base, "/v1/forecast");
  QUrlQuery q;
  addValue(q, "latitude", decimalText(latitude));
  addValue(q, "longitude", decimalText(longitude));
  // readForecastAnswer looks these four fields up by the same names, so a change here needs one
  // there.
  addValue(q, "current", QStringLiteral("temperature_2m,apparent_temperature,relative_humidity_2m,weather_code"));
  addValue(q, "timezone", QStringLiteral("auto"));
  url.setQuery(q);
  return url;
}

std::optional<Json> parseAnswer(std::string_view body) {
  // These answers are a few levels deep; anything far deeper is not one of
  // them, and is refused before the parser builds it.
  constexpr int kMaxDepth = 64;
  // Brackets inside strings must not count, so the scan tracks quotes and skips the character
  // after a backslash; an escaped quote does not end the string. The 64th open level passes and
  // the 65th is refused. Balance is not checked here: that is left to tryParse.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : body) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return std::nullopt;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return tryParse(body);
}

WeatherOutcome readGeocodingAnswer(std::string_view body) {
  std::optional<Json> answer = parseAnswer(body);
  if (!answer || !answer->is_object()) return WeatherOutcome::failure(weather_text::searchUnavailable);
  const Json* results = field(*answer, "results");
  // A well-formed answer without a usable first result means the place was not found; a result
  // lacking finite coordinates is reported as a failed search instead.
  if (!results || !results->is_array() || results->empty() || !(*results)[0].is_object())
    return WeatherOutcome::failure(weather_text::notFound);
  const Json& first = (*results)[0];
  const Json* lat = field(first, "latitude");
  const Json* lon = field(first, "longitude");
  if (!lat || !lon || !isFiniteNumber(*lat) || !isFiniteNumber(*lon))
    return WeatherOutcome::failure(weather_text::searchUnavailable);
  Json location = Json::object();
  location["label"] = ss(placeLabel(textOf(first, "name"), textOf(first, "admin1"), textOf(first, "country")));
  location["latitude"] = *lat;
  location["longitude"] = *lon;
  return WeatherOutcome::success(std::move(location));
}

WeatherOutcome readForecastAnswer(std::string_view body, const Json& location, const std::string& updatedAt) {
  std::optional<Json> answer = parseAnswer(body);
  const Json* current = answer ? field(*answer, "current") : nullptr;
  if (!current || !current->is_object()) return WeatherOutcome::failure(weather_text::badForecast);
  const Json* temperature = field(*current, "temperature_2m");
  const Json* code = field(*current, "weather_code");
  // Only temperature and weather code are required. Below, a missing apparent temperature takes
  // the real one and a missing humidity becomes 0, so the snapshot has all its fields.
  if (!temperature || !code || !temperature->is_number() || !code->is_number())
    return WeatherOutcome::failure(weather_text::badForecast);
  const Json* apparent = field(*current, "apparent_temperature");
  const Json* humidity = field(*current, "relative_humidity_2m");
  Json snapshot = Json::object();
  snapshot["label"] = ss(textOf(location, "label"));
  snapshot["condition"] = ss(weatherCondition(code->get<double>()));
  snapshot["temperature"] = *temperature;
  snapshot["apparentTemperature"] = apparent && apparent->is_number() ? *apparent : *temperature;
  snapshot["humidity"] = humidity && humidity->is_number() ? *humidity : Json(0);
  snapshot["weatherCode"] = *code;
  snapshot["updatedAt"] = updatedAt;
  return WeatherOutcome::success(std::move(snapshot));
}

// The result points into the settings, so it is usable only while they live unchanged. An empty
// label still passes; only its type is checked.
const Json* usableLocation(const Json& settings) {
  const Json* loc = field(settings, "weatherLocation");
  if (!loc || !loc->is_object()) return nullptr;
  const Json* label = field(*loc, "label");
  const Json* lat = field(*loc, "latitude");
  const Json* lon = field(*loc, "longitude");
  if (!label || !label->is_string() || !lat || !lon || !isFiniteNumber(*lat) || !isFiniteNumber(*lon)) return nullptr;
  return loc;
}

// The live switch decides the chip and the floating label, but not the status texts, which show a
// cached snapshot even when it is off.
WeatherTexts weatherTexts(const Json& settings, const Json& snapshot, const Json& todayDiary) {
  WeatherTexts t;
  const bool live = truthyField(settings, "liveWeather");
  const bool cached = snapshot.is_object();
  const QString condition = textOf(snapshot, "condition");
  const double temperature = numberOr(snapshot, "temperature", 0);
  // Without an apparent temperature the plain one stands in before rounding: 21.5 alone shows as
  // 22 in both places.
  const QString felt = rounded(numberOr(snapshot, "apparentTemperature", temperature));
  const Json* h = field(snapshot, "humidity");
  const QString humidity = h && h->is_number() ? numberText(*h) : QStringLiteral("0");
  const QString place = textOf(snapshot, "label");

  if (live && cached) {
    t.chipShown = true;
    t.chipText = condition + QLatin1Char(' ') + rounded(temperature) + QStringLiteral("°");
    t.chipPlace = place;
    t.chipTooltip =
        QStringLiteral("体感 ") + felt + QStringLiteral("°C · 湿度 ") + humidity + QStringLiteral("% · 点击进入设置");
    t.floatingLabel = condition + QStringLiteral(" · ") + rounded(temperature) + QStringLiteral("°C");
  } else {
    const QString weather = textOf(todayDiary, "weather");
    const QString temp = textOf(todayDiary, "temperature");
    // The two diary fields are independent: a temperature without weather is appended to the
    // placeholder text.
    t.floatingLabel = weather.isEmpty() ? QStringLiteral("天气待记录") : weather;
    if (!temp.isEmpty()) t.floatingLabel += QStringLiteral(" · ") + temp;
  }

  const Json* location = usableLocation(settings);
  // The snapshot goes first, so its own label stays on show even if the settings name another
  // location; the location matters only while nothing is cached.
  if (cached) {
    t.statusTitle = condition + QStringLiteral(" · ") + rounded(temperature) + QStringLiteral("°C");
    t.statusDetail =
        place + QStringLiteral(" · 体感 ") + felt + QStringLiteral("°C · 湿度 ") + humidity + QStringLiteral("%");
  } else if (location) {
    t.statusTitle = QStringLiteral("等待获取天气");
    t.statusDetail = textOf(*location, "label");
  } else {
    t.statusTitle = QStringLiteral("尚未设置城市");
    t.statusDetail = QStringLiteral("设置后会同步到顶部与悬浮窗");
  }
  return t;
}

}  // namespace lunobe::media
