// Live weather against a local HTTP server: the two requests, their answers
// and failures, the refresh with its schedule, and the position path.
#include <QBuffer>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>
#include <optional>

#include "clock.h"
#include "main_root.h"
#include "records.h"
#include "store.h"
#include "test_support.h"
#include "weather.h"
#include "test_weather_server.h"

using namespace lunobe;
using namespace lunobe::media;
using lunobe::test::Served;
using lunobe::test::WeatherServer;

// Drives the weather client and the weather service against a local HTTP server whose answers each
// test scripts, checking both the exact request targets and the outcomes. The client tests build a
// WeatherClient and wait for single calls. The service tests build a Workspace, in which a main
// and a floating root share one store and the refresh schedule is a timer fired by hand. A fixed
// clock, installed for the whole run, makes timestamps and age limits exact. Served is registered
// as a metatype so that it can be a column of the data tables.
Q_DECLARE_METATYPE(Served)

namespace {

// These coordinates and names come back in the expected label, the forecast query and the settings
// checks, so a change here has to be made there too. The other fields are absent from the expected
// outcome.
const QByteArray kHangzhou =
    R"({"results":[{"id":1808926,"name":"杭州","latitude":30.29365,"longitude":120.16142,"country":"中国","admin1":"浙江"}],"generationtime_ms":0.6})";
// Its coordinates must differ from Hangzhou's, because choosing this place is how the schedule
// test provokes a restart.
const QByteArray kSuzhou =
    R"({"results":[{"name":"苏州","latitude":31.30408,"longitude":120.59538,"country":"中国","admin1":"江苏"}]})";

// Splices `current` in as it stands, so it must be the text of a complete JSON value. The body
// holds no place name; the label in a snapshot has to come from the caller's side.
QByteArray forecastBody(const QByteArray& current) {
  return R"({"latitude":30.25,"longitude":120.125,"timezone":"Asia/Shanghai","current_units":{"temperature_2m":"°C"},"current":)" +
         current + "}";
}
// 24.6 and 26.2 have fractions so that the rounded display texts, 25° and 26°C, can be told from
// the stored values.
const QByteArray kSunny = forecastBody(
    R"({"time":"2024-05-12T14:00","interval":900,"temperature_2m":24.6,"apparent_temperature":26.2,"relative_humidity_2m":61,"weather_code":2})");

// The outcome of an operation, waited for.
std::optional<WeatherOutcome> await(
    WeatherApi& api, const std::function<QPointer<WeatherCall>(WeatherApi&, WeatherCall::Callback)>& op) {
  // Shared with the callback, so an answer that comes after the wait has given up still writes to
  // live memory.
  auto out = std::make_shared<std::optional<WeatherOutcome>>();
  op(api, [out](const WeatherOutcome& o) { *out = o; });
  (void)QTest::qWaitFor([&] { return out->has_value(); }, 5000);
  // Empty when nothing answered within 5 seconds, so callers check the optional before they read
  // it.
  return *out;
}

// Turns both kinds of outcome into one text, so a single table column can expect either. Success
// is compared as serialized JSON, which makes the key order and the number format part of the
// check.
QString show(const WeatherOutcome& o) {
  return o.ok ? QString::fromStdString(stringify(o.value)) : QStringLiteral("failure: ") + o.message;
}

// A schedule clock that only moves when the test says so.
class StepTimer final : public RefreshTimer {
 public:
  // Counts a start on an already active timer too; that is how a test tells a schedule that
  // started over from one that simply went on.
  void start(int ms) override {
    active = true;
    interval = ms;
    ++starts;
  }
  void stop() override { active = false; }
  bool isActive() const override { return active; }
  // Emits whether or not the timer is active and leaves `active` and `starts` as they are, so a
  // test checks `active` itself first.
  void fire() { emit timeout(); }
  bool active = false;
  int interval = 0;
  int starts = 0;
};

// A position source that reports what the test gives it.
class ScriptedSource final : public QGeoPositionInfoSource {
 public:
  explicit ScriptedSource(QObject* parent) : QGeoPositionInfoSource(parent) {}
  QGeoPositionInfo last;
  // Default-constructed it is invalid, and then requestUpdate stays silent.
  QGeoPositionInfo atOnce;  // reported from inside requestUpdate
  int requests = 0;
  QGeoPositionInfo lastKnownPosition(bool) const override { return last; }
  PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
  int minimumUpdateInterval() const override { return 0; }
  Error error() const override { return NoError; }
  void startUpdates() override {}
  void stopUpdates() override {}
  // Ignores the time-out it is given and reports no error by itself, so with no position set the
  // lookup can end only through the caller's own time limit.
  void requestUpdate(int) override {
    ++requests;
    if (atOnce.isValid()) emit positionUpdated(atOnce);
  }
};

// Frames a sentence as NMEA asks: the checksum is the XOR of the characters between "$" and "*",
// as two upper-case hex digits. The padding keeps a leading zero: a sum of 10 gives "a", then "A",
// then "0A".
QByteArray nmea(const QByteArray& body) {
  char sum = 0;
  for (char c : body) sum ^= c;
  return "$" + body + "*" + QByteArray::number(static_cast<uchar>(sum), 16).toUpper().rightJustified(2, '0') + "\r\n";
}

// A main root (and, when asked, a floating root) on one in-memory store
// with the weather attached, talking to `server`.
struct Workspace {
  // Declared before the roots that are built on it, so it is destroyed after them.
  Store store;
  std::unique_ptr<MainRoot> main;
  std::unique_ptr<MainRoot> floating;
  WeatherService* weather = nullptr;
  WeatherService* floatingWeather = nullptr;
  // Handed to the main root's service only. The pointer is kept here so that tests can fire it and
  // read its counters.
  StepTimer* timer = new StepTimer;

  // `stored` fills keys first, as a previous run left them.
  explicit Workspace(const QUrl& base, const std::map<std::string, Json>& stored = {},
                     std::function<QGeoPositionInfoSource*(QObject*)> position = {}) {
    // Has to come before the roots are built, so that they find these values as their starting
    // state.
    for (const auto& [k, v] : stored) store.write(k, v, nullptr);
    main = std::make_unique<MainRoot>(store, nullptr, false);
    floating = std::make_unique<MainRoot>(store, nullptr, true);
    weather = attachWeather(main.get(), options(base, position), timer);
    // Gets neither the position source nor the step timer, so whatever `timer` counts comes from
    // the main root.
    floatingWeather = attachWeather(floating.get(), options(base, {}));
    // Connected after attachWeather, so changes signalled while attaching are not recorded.
    QObject::connect(weather, &WeatherControl::changed, weather, [this] {
      // Flag, text and button go into one string, so a signal sent while they disagree shows up as
      // a state of its own.
      const QString state =
          weather->loading() ? "loading " + weather->refreshText() + (weather->canRefresh() ? " enabled" : " disabled")
                             : "idle " + weather->refreshText() + (weather->canRefresh() ? " enabled" : " disabled");
      // Repeats in a row are dropped, since a change can leave all three as they were. Tests can
      // then list the exact sequence without counting signals.
      if (loadingStates.isEmpty() || loadingStates.last() != state) loadingStates << state;
    });
  }
  static WeatherClientOptions options(const QUrl& base, std::function<QGeoPositionInfoSource*(QObject*)> position) {
    WeatherClientOptions o;
    // The first host takes the searches, the second the forecasts. Here one server plays both and
    // tells them apart by path.
    o.hosts = {base, base};
    o.requestTimeoutMs = 2000;
    // Short against the 5 second waits, so a source that never answers fails quickly.
    o.positionTimeoutMs = 100;
    o.positionSource = std::move(position);
    return o;
  }
  Json settings() const { return main->area(Settings)->value(); }
  // The fallback text is neither null nor an object, so it cannot pass for an empty cache or for a
  // snapshot.
  Json cache() { return readStored(store, "lunobe-weather-cache-v1", Json("absent")); }
  // Waits until no refresh and no lookup runs, and the store has told the
  // other root.
  void waitIdle() {
    // On a time-out QVERIFY returns from this helper only: the failure is recorded, but the
    // calling test carries on.
    QVERIFY(QTest::qWaitFor([this] { return !weather->loading() && !weather->lookupBusy(); }, 5000));
    // Several rounds, because handling one queued event can queue another.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  }
  QStringList loadingStates;
};

// Starts from the full defaults, so the stored settings are a complete object with only these two
// keys changed. Live weather with a place is the state that makes a new Workspace fetch at start.
Json liveAt(const Json& place) {
  Json s = settingsDefaults();
  s["liveWeather"] = true;
  s["weatherLocation"] = place;
  return s;
}

Json location(const char* label, double lat, double lon) {
  return Json{{"label", label}, {"latitude", lat}, {"longitude", lon}};
}

}  // namespace

// Qt Test runs a slot once for each row of its `_data` partner. Servers, clients and workspaces
// are local to the slots; only the clock is shared between them.
class TestWeather : public QObject {
  Q_OBJECT
  FixedClock clock_{1715522400000};  // 2024-05-12T14:00:00Z
  // Declared after the clock it refers to, so it would be destroyed first even if cleanupTestCase
  // had not run.
  std::unique_ptr<ScopedClock> scoped_;

 private slots:
  void initTestCase() { scoped_ = std::make_unique<ScopedClock>(clock_); }
  void cleanupTestCase() { scoped_.reset(); }

  // The geocoding request and what each served answer becomes.
  void search_data() {
    // The outcome column is in the form show() gives: a JSON text for success, or "failure: " and
    // the message.
    QTest::addColumn<Served>("served");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("outcome");
    // The label joins name, admin1 and country with " · ", in that order.
    QTest::newRow("name, admin1 and country")
        << Served{200, kHangzhou} << 2000
        << R"({"label":"杭州 · 浙江 · 中国","latitude":30.29365,"longitude":120.16142})";
    // An admin1 that repeats the name is left out, so 北京, 北京, 中国 becomes "北京 · 中国".
    QTest::newRow("name equal to admin1")
        << Served{200,
                  R"({"results":[{"name":"北京","admin1":"北京","country":"中国","latitude":39.9075,"longitude":116.39723}]})"}
        << 2000 << R"({"label":"北京 · 中国","latitude":39.9075,"longitude":116.39723})";
    QTest::newRow("no admin1")
        << Served{200,
                  R"({"results":[{"name":"Singapore","country":"新加坡","latitude":1.28967,"longitude":103.85007}]})"}
        << 2000 << R"({"label":"Singapore · 新加坡","latitude":1.28967,"longitude":103.85007})";
    // An empty part is skipped like a missing one, and so is a country that repeats the name,
    // which leaves the name alone. The whole-number longitude stays 7 and does not become 7.0.
    QTest::newRow("country equal to name, empty admin1")
        << Served{200,
                  R"({"results":[{"name":"Monaco","admin1":"","country":"Monaco","latitude":43.7,"longitude":7}]})"}
        << 2000 << R"({"label":"Monaco","latitude":43.7,"longitude":7})";
    // The request asks for one result, but a longer list must still be read as its first entry.
    QTest::newRow("only the first result")
        << Served{200,
                  R"({"results":[{"name":"甲","latitude":1,"longitude":2},{"name":"乙","latitude":3,"longitude":4}]})"}
        << 2000 << R"({"label":"甲","latitude":1,"longitude":2})";
    // A missing list means the same as an empty one: the city was not found, which is a different
    // message from a failed search.
    QTest::newRow("no results") << Served{200, R"({"generationtime_ms":0.4})"} << 2000
                                << "failure: 没有找到这个城市，请换一个名称";
    QTest::newRow("empty results") << Served{200, R"({"results":[]})"} << 2000
                                   << "failure: 没有找到这个城市，请换一个名称";
    QTest::newRow("server error") << Served{500, R"({"error":true})"} << 2000
                                  << "failure: 暂时无法搜索城市，请稍后再试";
    // The body is a good answer, so this row passes only if the status is judged before the body.
    QTest::newRow("not found status") << Served{404, kHangzhou} << 2000 << "failure: 暂时无法搜索城市，请稍后再试";
    QTest::newRow("malformed") << Served{200, "{\"results\":[{\"name\":\"杭"} << 2000
                               << "failure: 暂时无法搜索城市，请稍后再试";
    QTest::newRow("not JSON") << Served{200, "<html>busy</html>"} << 2000 << "failure: 暂时无法搜索城市，请稍后再试";
    // A coordinate given as text is not converted, and the longitude is missing. The entry counts
    // as a failed search, not as an unknown city.
    QTest::newRow("no coordinates") << Served{200, R"({"results":[{"name":"杭州","latitude":"30"}]})"} << 2000
                                    << "failure: 暂时无法搜索城市，请稍后再试";
    // This row and the next reach the size limit in two ways, by the declared length and by the
    // bytes that arrive, so neither check can be dropped for the other.
    QTest::newRow("declared larger than 1 MB")
        << Served{200, {}, Served::HugeDeclared} << 2000 << "failure: 暂时无法搜索城市，请稍后再试";
    QTest::newRow("streams more than 1 MB")
        << Served{200, {}, Served::HugeStreamed} << 2000 << "failure: 暂时无法搜索城市，请稍后再试";
    // The only row with a short time limit, since it ends by the client's own time-out.
    QTest::newRow("never ends") << Served{200, kHangzhou, Served::NeverEnds} << 100
                                << "failure: 暂时无法搜索城市，请稍后再试";
  }
  void search() {
    QFETCH(Served, served);
    QFETCH(int, timeoutMs);
    QFETCH(QString, outcome);
    WeatherServer server;
    server.serve("/v1/search", served);
    WeatherClientOptions o;
    // The forecast host refuses connections, so a search sent to the wrong host fails.
    o.hosts = {server.base(), WeatherServer::refusing()};
    o.requestTimeoutMs = timeoutMs;
    WeatherClient client(o);
    // Padded with a plain space and an ideographic one (U+3000). The expected target holds only
    // the two characters, so both are trimmed before encoding.
    auto result =
        await(client, [](WeatherApi& api, auto done) { return api.searchPlace(QStringLiteral(" 杭州\u3000"), done); });
    QVERIFY(result);
    QCOMPARE(show(*result), outcome);
    // Comparing the whole list also proves that one request went out, with no retry after a
    // failure or a time-out.
    QCOMPARE(server.targets, QStringList{"/v1/search?name=%E6%9D%AD%E5%B7%9E&count=1&language=zh&format=json"});
  }

  // The typed text is a query value and nothing else.
  void searchTextStaysAValue() {
    WeatherServer server;
    server.serve("/v1/search", {200, kHangzhou});
    WeatherClientOptions o;
    o.hosts = {server.base(), server.base()};
    WeatherClient client(o);
    // Holds the characters that could end the value, the query or the path, and a ready-made "%2C"
    // that must arrive as these three characters and not as a comma. The trailing space is there
    // to be trimmed.
    const QString typed = QStringLiteral("a&b=c #d/../x?y+z%2C;@evil.example:80 ");
    auto result = await(client, [&](WeatherApi& api, auto done) { return api.searchPlace(typed, done); });
    QVERIFY(result && result->ok);
    QCOMPARE(server.targets.size(), 1);
    const QUrl sent(server.targets[0]);
    QCOMPARE(sent.path(), QStringLiteral("/v1/search"));
    QUrlQuery q(sent);
    // Name, count, language and format. An unescaped "&" in the typed text would add "b=c..." as a
    // fifth.
    QCOMPARE(q.queryItems(QUrl::FullyEncoded).size(), 4);
    // Decoded as a server decodes a query ('+' is a space there).
    QCOMPARE(QUrl::fromPercentEncoding(q.queryItemValue("name", QUrl::FullyEncoded).toLatin1().replace('+', ' ')),
             typed.trimmed());
    QCOMPARE(q.queryItemValue("count"), QStringLiteral("1"));
  }

  void shortSearchSendsNothing_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("one character") << "杭";
    // Four characters as typed but one after trimming, so the length has to be measured on the
    // trimmed text.
    QTest::newRow("one character in spaces") << " \u3000杭\t";
    QTest::newRow("empty") << "";
  }
  void shortSearchSendsNothing() {
    QFETCH(QString, typed);
    WeatherServer server;
    server.serve("/v1/search", {200, kHangzhou});
    WeatherClientOptions o;
    o.hosts = {server.base(), server.base()};
    WeatherClient client(o);
    auto result = await(client, [&](WeatherApi& api, auto done) { return api.searchPlace(typed, done); });
    QVERIFY(result);
    QCOMPARE(show(*result), QStringLiteral("failure: 请输入至少两个字的城市名称"));
    // A request sent for it would reach the server before this one's.
    auto next = await(client, [](WeatherApi& api, auto done) { return api.searchPlace(QStringLiteral("杭州"), done); });
    QVERIFY(next && next->ok);
    // Only the second search is in the list, so the short one was turned down before any request.
    QCOMPARE(server.targets, QStringList{"/v1/search?name=%E6%9D%AD%E5%B7%9E&count=1&language=zh&format=json"});
  }

  // The forecast request and the snapshot each served answer becomes.
  void forecast_data() {
    QTest::addColumn<Served>("served");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("outcome");
    // The same for each row, because the time is that of the fixed clock and not the `time` field
    // of the answer, which most rows leave out.
    const QString tail = R"(,"updatedAt":"2024-05-12T14:00:00.000Z"})";
    // The label is the one of the place passed in, as the answer carries no name.
    QTest::newRow("code 2")
        << Served{200, kSunny} << 2000
        << R"({"label":"杭州 · 浙江 · 中国","condition":"晴间多云","temperature":24.6,"apparentTemperature":26.2,"humidity":61,"weatherCode":2)" +
               tail;
    QTest::newRow("code 82")
        << Served{200,
                  forecastBody(
                      R"({"temperature_2m":18,"apparent_temperature":17.5,"relative_humidity_2m":93,"weather_code":82})")}
        << 2000
        << R"({"label":"杭州 · 浙江 · 中国","condition":"雨","temperature":18,"apparentTemperature":17.5,"humidity":93,"weatherCode":82)" +
               tail;
    QTest::newRow("code 77")
        << Served{200,
                  forecastBody(
                      R"({"temperature_2m":-3.4,"apparent_temperature":-8,"relative_humidity_2m":80,"weather_code":77})")}
        << 2000
        << R"({"label":"杭州 · 浙江 · 中国","condition":"雪","temperature":-3.4,"apparentTemperature":-8,"humidity":80,"weatherCode":77)" +
               tail;
    // An unlisted code is still a success: the condition falls back to a general text and the code
    // is kept as served.
    QTest::newRow("code 4 is not listed")
        << Served{200,
                  forecastBody(
                      R"({"temperature_2m":20,"apparent_temperature":20,"relative_humidity_2m":50,"weather_code":4})")}
        << 2000
        << R"({"label":"杭州 · 浙江 · 中国","condition":"天气变化中","temperature":20,"apparentTemperature":20,"humidity":50,"weatherCode":4)" +
               tail;
    // Only temperature and weather code are required. A missing felt temperature takes the
    // measured one, 21.5 here, and a missing humidity becomes 0.
    QTest::newRow("no felt temperature, no humidity")
        << Served{200, forecastBody(R"({"temperature_2m":21.5,"weather_code":0})")} << 2000
        << R"({"label":"杭州 · 浙江 · 中国","condition":"晴","temperature":21.5,"apparentTemperature":21.5,"humidity":0,"weatherCode":0)" +
               tail;
    // Null and a value of the wrong type fall back just like a missing field.
    QTest::newRow("null felt temperature and humidity")
        << Served{200,
                  forecastBody(
                      R"({"temperature_2m":21.5,"apparent_temperature":null,"relative_humidity_2m":"x","weather_code":3})")}
        << 2000
        << R"({"label":"杭州 · 浙江 · 中国","condition":"阴","temperature":21.5,"apparentTemperature":21.5,"humidity":0,"weatherCode":3)" +
               tail;
    QTest::newRow("no current") << Served{200, R"({"latitude":30})"} << 2000 << "failure: 天气数据格式异常";
    // Numbers in text form are not converted, and for a required field that fails the whole
    // answer.
    QTest::newRow("temperature as text") << Served{200, forecastBody(R"({"temperature_2m":"21","weather_code":0})")}
                                         << 2000 << "failure: 天气数据格式异常";
    QTest::newRow("no weather code") << Served{200, forecastBody(R"({"temperature_2m":21})")} << 2000
                                     << "failure: 天气数据格式异常";
    QTest::newRow("malformed") << Served{200, "{\"current\":{\"temperature_2m\":2"} << 2000
                               << "failure: 天气数据格式异常";
    // 100000 open brackets must end as an ordinary parse failure; a parser that recursed once per
    // level could run out of stack.
    QTest::newRow("nested far too deep") << Served{200, QByteArray(100000, '[')} << 2000 << "failure: 天气数据格式异常";
    // An oversized body gets the format message, while a bad status or a time-out gets the one for
    // an unavailable service.
    QTest::newRow("declared larger than 1 MB")
        << Served{200, {}, Served::HugeDeclared} << 2000 << "failure: 天气数据格式异常";
    QTest::newRow("streams more than 1 MB")
        << Served{200, {}, Served::HugeStreamed} << 2000 << "failure: 天气数据格式异常";
    // A readable body under a 503 must not be used.
    QTest::newRow("service unavailable") << Served{503, kSunny} << 2000 << "failure: 实时天气暂时不可用";
    QTest::newRow("never ends") << Served{200, kSunny, Served::NeverEnds} << 100 << "failure: 实时天气暂时不可用";
  }
  void forecast() {
    QFETCH(Served, served);
    QFETCH(int, timeoutMs);
    QFETCH(QString, outcome);
    WeatherServer server;
    server.serve("/v1/forecast", served);
    WeatherClientOptions o;
    // The hosts are the other way round from the search test: a forecast sent to the search host
    // would be refused.
    o.hosts = {WeatherServer::refusing(), server.base()};
    o.requestTimeoutMs = timeoutMs;
    WeatherClient client(o);
    const Json place = location("杭州 · 浙江 · 中国", 30.29365, 120.16142);
    auto result = await(client, [&](WeatherApi& api, auto done) { return api.fetchCurrent(place, done); });
    QVERIFY(result);
    QCOMPARE(show(*result), outcome);
    // The coordinates go out with the digits they were given, and the commas between the fields
    // are encoded as %2C.
    QCOMPARE(server.targets,
             QStringList{
                 "/v1/forecast?latitude=30.29365&longitude=120.16142&current=temperature_2m%2Capparent_temperature%2C"
                 "relative_humidity_2m%2Cweather_code&timezone=auto"});
  }

  // A failure of the transport itself carries the transport's own text.
  void refusedConnection() {
    WeatherClientOptions o;
    o.hosts = {WeatherServer::refusing(), WeatherServer::refusing()};
    WeatherClient client(o);
    auto search = await(client, [](WeatherApi& api, auto done) { return api.searchPlace("杭州", done); });
    auto fetch = await(client, [](WeatherApi& api, auto done) { return api.fetchCurrent(location("x", 1, 2), done); });
    QVERIFY(search && fetch);
    // Unlike a bad status or a time-out, which get the client's own messages, the text here is
    // passed through unchanged, for searches and forecasts alike.
    QCOMPARE(show(*search), QStringLiteral("failure: Connection refused"));
    QCOMPARE(show(*fetch), QStringLiteral("failure: Connection refused"));
  }

  // A cancelled call never answers, even when its answer arrives.
  void cancelledCallStaysSilent() {
    WeatherServer server;
    server.serve("/v1/forecast", {200, kSunny});
    WeatherClientOptions o;
    o.hosts = {server.base(), server.base()};
    WeatherClient client(o);
    bool answered = false;
    QPointer<WeatherCall> call =
        client.fetchCurrent(location("x", 1, 2), [&](const WeatherOutcome&) { answered = true; });
    // Waits until the request has reached the server, so that cancel() meets a call under way and
    // not one still unsent.
    QVERIFY(QTest::qWaitFor([&] { return server.targets.size() == 1; }, 5000));
    call->cancel();
    // A later call on the same client answers after the first one would have.
    auto next = await(client, [](WeatherApi& api, auto done) { return api.fetchCurrent(location("y", 3, 4), done); });
    QVERIFY(next && next->ok);
    QVERIFY(!answered);
    // QPointer turns null only when the object is really gone. The wait for the second call ran
    // the event loop, which gives a deferred deletion the time it needs.
    QVERIFY(!call);  // it deleted itself
  }

  // Choosing a place fetches its weather at once and starts the schedule;
  // the schedule starts over when the coordinates or the switch change, and
  // not for a new label alone.
  void scheduleRestartsOnChanges() {
    WeatherServer server;
    server.serve("/v1/search", {200, kHangzhou});
    server.serve("/v1/forecast", {200, kSunny});
    Workspace w(server.base());
    StepTimer& timer = *w.timer;
    QCOMPARE(server.count("/v1/forecast"), 0);  // no place, no fetch
    QVERIFY(!timer.active);
    // Null and not the fallback text, so the key is already there before the first fetch.
    JCOMPARE(w.cache(), nullptr);

    // The signal's first argument is the label of the chosen place.
    QSignalSpy chosen(w.weather, &WeatherControl::placeChosen);
    w.weather->searchPlace(QStringLiteral("杭州"));
    QVERIFY(w.weather->lookupBusy());
    w.waitIdle();
    // Choosing a place sets both the location and the live switch, and the two changes together
    // must cause a single fetch.
    QCOMPARE(server.count("/v1/forecast"), 1);
    // The place came, then the loading flag (and the refresh button with it)
    // went up and down once.
    QCOMPARE(w.loadingStates, (QStringList{"idle 刷新 enabled", "loading 更新中 disabled", "idle 刷新 enabled"}));
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen[0][0].toString(), QStringLiteral("杭州 · 浙江 · 中国"));
    JCOMPARE(w.settings()["weatherLocation"], location("杭州 · 浙江 · 中国", 30.29365, 120.16142));
    JCOMPARE(w.settings()["liveWeather"], true);
    QVERIFY(timer.active);
    // 30 minutes in milliseconds.
    QCOMPARE(timer.interval, 1800000);
    QCOMPARE(timer.starts, 1);
    QCOMPARE(w.cache()["temperature"].get<double>(), 24.6);
    // The chip rounds, 24.6 to 25, while the cache above keeps the exact value.
    QCOMPARE(w.weather->chipText(), QStringLiteral("晴间多云 25°"));
    QCOMPARE(w.weather->refreshText(), QStringLiteral("刷新"));
    QVERIFY(w.weather->canRefresh());

    timer.fire();  // half an hour later
    w.waitIdle();
    QCOMPARE(server.count("/v1/forecast"), 2);

    // A new label for the same coordinates changes nothing.
    w.main->updateSettings(
        {{"weatherLocation", QVariantMap{{"label", "杭州市"}, {"latitude", 30.29365}, {"longitude", 120.16142}}}});
    w.waitIdle();
    QCOMPARE(server.count("/v1/forecast"), 2);
    // Still the first start, even after the firing above: a scheduled refresh does not start the
    // timer again.
    QCOMPARE(timer.starts, 1);

    // Another place: its weather at once, the schedule from now.
    server.serve("/v1/search", {200, kSuzhou});
    w.weather->searchPlace(QStringLiteral("苏州"));
    w.waitIdle();
    QCOMPARE(server.count("/v1/forecast"), 3);
    // The new coordinates must already be in use when the fetch goes out.
    QVERIFY(server.lastQuery("/v1/forecast").startsWith("latitude=31.30408&longitude=120.59538&"));
    QCOMPARE(timer.starts, 2);
    QCOMPARE(w.cache()["label"].get<std::string>(), std::string("苏州 · 江苏 · 中国"));

    // Off: no schedule, the snapshot stays; on again: a fetch at once.
    QVERIFY(w.weather->setLiveWeather(false));
    w.waitIdle();
    QVERIFY(!timer.active);
    QCOMPARE(server.count("/v1/forecast"), 3);
    // Switching off hides the chip but leaves the stored snapshot.
    QVERIFY(w.cache().is_object());
    QVERIFY(!w.weather->chipShown());
    QCOMPARE(w.weather->floatingLabel(), QStringLiteral("天气待记录"));
    w.weather->refresh();  // by hand it works with live weather off
    w.waitIdle();
    QCOMPARE(server.count("/v1/forecast"), 4);
    // A refresh by hand does not bring the schedule back.
    QVERIFY(!timer.active);
    QVERIFY(w.weather->setLiveWeather(true));
    w.waitIdle();
    QCOMPARE(server.count("/v1/forecast"), 5);
    QVERIFY(timer.active);
    // Three starts in all: the first place, the second place and the switch turned on again.
    QCOMPARE(timer.starts, 3);

    // No place: the schedule stops and live weather cannot go on.
    w.main->updateSettings({{"weatherLocation", QVariant()}, {"liveWeather", false}});
    w.waitIdle();
    QVERIFY(!timer.active);
    // Returns false when there is no place to fetch for.
    QVERIFY(!w.weather->setLiveWeather(true));
    w.weather->refresh();
    w.waitIdle();
    // Without a place a refresh by hand sends nothing either, so the count stays where it was.
    QCOMPARE(server.count("/v1/forecast"), 5);
    // The snapshot outlives the place, and the status goes on showing it.
    QCOMPARE(w.weather->statusTitle(), QStringLiteral("晴间多云 · 25°C"));

    // The floating window never fetched, and shows what main stored.
    QCOMPARE(server.count("/v1/forecast"), 5);
    QCOMPARE(w.floatingWeather->weatherNow().toMap().value("label").toString(), QStringLiteral("苏州 · 江苏 · 中国"));
  }

  // An answer for a place that is no longer chosen is not kept.
  void answerForClearedPlaceDropped() {
    WeatherServer server;
    // Held keeps the answer back until release(), so the place can be cleared while the request is
    // open.
    server.serve("/v1/forecast", {200, kSunny, Served::Held});
    Workspace w(server.base(), {{"lunobe-settings-v2", liveAt(location("杭州", 30.29365, 120.16142))}});
    QVERIFY(QTest::qWaitFor([&] { return server.count("/v1/forecast") == 1; }, 5000));
    QVERIFY(w.weather->loading());
    w.main->updateSettings({{"weatherLocation", QVariant()}});  // a restored backup without a place
    // Checked with no wait in between: clearing the place must end the loading state at once,
    // without waiting for the answer.
    QVERIFY(!w.weather->loading());
    server.release();
    w.waitIdle();
    // The cancelled call's answer, had it been read, would be here by now.
    server.serve("/v1/forecast", {200, kSunny});
    w.main->updateSettings(
        {{"weatherLocation", QVariantMap{{"label", "苏州"}, {"latitude", 31.3}, {"longitude", 120.6}}}});
    w.waitIdle();
    QCOMPARE(w.cache()["label"].get<std::string>(), std::string("苏州"));
    // One request for the cleared place and one for the new one.
    QCOMPARE(server.count("/v1/forecast"), 2);
  }

  // A stored place with live weather on is fetched at start; the floating
  // window's root only shows it.
  void startFetchesStoredPlace() {
    WeatherServer server;
    server.serve("/v1/forecast", {200, kSunny});
    Workspace w(server.base(), {{"lunobe-settings-v2", liveAt(location("杭州", 30.29365, 120.16142))}});
    // Waits on the floating root, which gets the snapshot only after main has fetched and stored
    // it.
    QVERIFY(QTest::qWaitFor([&] { return w.floatingWeather->chipShown(); }, 5000));
    // Two roots on one store, but a single fetch.
    QCOMPARE(server.count("/v1/forecast"), 1);
    QCOMPARE(w.floatingWeather->floatingLabel(), QStringLiteral("晴间多云 · 25°C"));
    QCOMPARE(w.floatingWeather->chipTooltip(), QStringLiteral("体感 26°C · 湿度 61% · 点击进入设置"));
    w.floatingWeather->refresh();
    // A refresh on the floating root does nothing, so its loading flag never rises.
    QVERIFY(!w.floatingWeather->loading());
    w.weather->refresh();  // main's goes out, and only main's
    w.waitIdle();
    QCOMPARE(server.count("/v1/forecast"), 2);
  }

  // A failed refresh logs its warning and keeps the last snapshot.
  void failedRefreshKeepsSnapshot_data() {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<Served>("served");
    QTest::addColumn<QString>("warning");
    QTest::newRow("status") << false << Served{502, "{}"} << "无法更新实时天气 实时天气暂时不可用";
    QTest::newRow("malformed") << false << Served{200, "{\"current\":"} << "无法更新实时天气 天气数据格式异常";
    // Nothing listens in this row, so its Served value is not used.
    QTest::newRow("refused") << true << Served{} << "无法更新实时天气 Connection refused";
  }
  void failedRefreshKeepsSnapshot() {
    QFETCH(bool, refused);
    QFETCH(Served, served);
    QFETCH(QString, warning);
    WeatherServer server;
    server.serve("/v1/forecast", served);
    const Json old{{"label", "杭州"},
                   {"condition", "晴"},
                   {"temperature", 20},
                   {"apparentTemperature", 19},
                   {"humidity", 40},
                   {"weatherCode", 0},
                   {"updatedAt", "2024-05-12T13:00:00.000Z"}};
    // Has to be set before the Workspace, whose start sets off the fetch. The test also fails if
    // this exact warning is never logged.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    // The stored snapshot shows at once; the fetch at start fails.
    Workspace w(
        refused ? WeatherServer::refusing() : server.base(),
        {{"lunobe-settings-v2", liveAt(location("杭州", 30.29365, 120.16142))}, {"lunobe-weather-cache-v1", old}});
    QCOMPARE(w.weather->chipText(), QStringLiteral("晴 20°"));
    // loading() alone could be false before the fetch has begun, so at least one recorded change
    // is required as well.
    QVERIFY(QTest::qWaitFor([&] { return !w.loadingStates.isEmpty() && !w.weather->loading(); }, 5000));
    QCOMPARE(server.count("/v1/forecast"), refused ? 0 : 1);
    // The whole object is compared, so `updatedAt` must keep its old time too.
    JCOMPARE(w.cache(), old);
    QCOMPARE(w.weather->chipText(), QStringLiteral("晴 20°"));
    QCOMPARE(w.weather->statusDetail(), QStringLiteral("杭州 · 体感 19°C · 湿度 40%"));
  }

  // A failed lookup shows its message and changes no setting.
  void failedLookupChangesNothing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Served>("served");
    QTest::addColumn<QString>("error");
    QTest::newRow("one character") << "杭" << Served{200, kHangzhou} << "请输入至少两个字的城市名称";
    QTest::newRow("not found") << "无名之地" << Served{200, "{}"} << "没有找到这个城市，请换一个名称";
    QTest::newRow("status") << "杭州" << Served{429, "{}"} << "暂时无法搜索城市，请稍后再试";
  }
  void failedLookupChangesNothing() {
    QFETCH(QString, typed);
    QFETCH(Served, served);
    QFETCH(QString, error);
    WeatherServer server;
    server.serve("/v1/search", served);
    Json settings = liveAt(location("上海", 31.22222, 121.45806));
    // Off, so that no fetch happens at start and a forecast request could only come from the
    // lookup. It also lets the last check see a successful lookup turn it on.
    settings["liveWeather"] = false;
    Workspace w(server.base(), {{"lunobe-settings-v2", settings}});
    const Json before = w.settings();
    QSignalSpy chosen(w.weather, &WeatherControl::placeChosen);
    w.weather->searchPlace(typed);
    // Holds for the one-character row as well, so even a failure that needs no request is reported
    // after searchPlace has returned.
    QVERIFY(w.weather->lookupBusy());
    QVERIFY(w.weather->lookupError().isEmpty());
    w.waitIdle();
    QCOMPARE(w.weather->lookupError(), error);
    JCOMPARE(w.settings(), before);
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(server.count("/v1/forecast"), 0);
    // The next lookup starts without the old message.
    server.serve("/v1/search", {200, kHangzhou});
    server.serve("/v1/forecast", {200, kSunny});
    w.weather->searchPlace(QStringLiteral("杭州"));
    QVERIFY(w.weather->lookupError().isEmpty());
    w.waitIdle();
    QVERIFY(w.weather->lookupError().isEmpty());
    JCOMPARE(w.settings()["liveWeather"], true);
  }

  // The current position, replayed from an NMEA file, becomes the place.
  void positionFromReplay() {
    WeatherServer server;
    server.serve("/v1/forecast", {200, kSunny});
    QTemporaryDir dir;
    QFile file(dir.filePath("pos.nmea"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // NMEA writes degrees and minutes together: 3017.6190 is 30 + 17.6190 / 60 = 30.29365, and
    // 12009.6852 is 120 + 9.6852 / 60 = 120.16142.
    file.write(nmea("GPGGA,060000.00,3017.6190,N,12009.6852,E,1,08,0.9,10.0,M,0.0,M,,"));
    // This sentence adds the date, 12 May 2024, which GPGGA lacks. The fix is eight hours older
    // than the fixed clock and is still accepted.
    file.write(nmea("GPRMC,060000.00,A,3017.6190,N,12009.6852,E,0.0,0.0,120524,,,A"));
    // Flushes the sentences to disk before the source opens the file by its path.
    file.close();
    const QString path = file.fileName();
    Workspace w(server.base(), {}, [path](QObject* parent) {
      auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
      // The source is its parent, so the file object lives exactly as long as the source that
      // reads it.
      auto* device = new QFile(path, source);
      source->setDevice(device);
      return source;
    });
    w.weather->useCurrentPosition();
    w.waitIdle();
    QCOMPARE(w.weather->lookupError(), QString());
    const Json loc = w.settings()["weatherLocation"];
    QCOMPARE(loc["label"].get<std::string>(), std::string("当前位置"));
    // Compared with a tolerance, because the conversion from minutes need not give the very same
    // double.
    QVERIFY(qFuzzyCompare(loc["latitude"].get<double>(), 30.29365));
    QVERIFY(qFuzzyCompare(loc["longitude"].get<double>(), 120.16142));
    JCOMPARE(w.settings()["liveWeather"], true);
    QCOMPARE(server.count("/v1/forecast"), 1);
    QCOMPARE(w.cache()["label"].get<std::string>(), std::string("当前位置"));
  }

  void positionFailures_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("error");
    QTest::newRow("no position service") << "none"
                                         << "当前系统不支持自动定位，请输入城市名称";
    QTest::newRow("no fix before the time-out") << "silent"
                                                << "无法读取当前位置，请允许定位或手动输入城市";
    QTest::newRow("refused") << "refused"
                             << "无法读取当前位置，请允许定位或手动输入城市";
  }
  void positionFailures() {
    QFETCH(QString, source);
    QFETCH(QString, error);
    WeatherServer server;
    Workspace w(server.base(), {}, [source](QObject* parent) -> QGeoPositionInfoSource* {
      if (source == "none") return nullptr;
      auto* s = new ScriptedSource(parent);
      // Queued, so the error comes only after the factory has returned and the lookup has had the
      // chance to connect. Emitted right here it would reach no one.
      if (source == "refused")
        QMetaObject::invokeMethod(
            s, [s] { emit s->errorOccurred(QGeoPositionInfoSource::AccessError); }, Qt::QueuedConnection);
      return s;
    });
    const Json before = w.settings();
    w.weather->useCurrentPosition();
    w.waitIdle();
    QCOMPARE(w.weather->lookupError(), error);
    // A failed lookup must leave both the place and the live switch alone.
    JCOMPARE(w.settings(), before);
  }

  // A source that answers while it is asked still ends the lookup.
  void positionAnsweredAtOnce() {
    WeatherServer server;
    server.serve("/v1/forecast", {200, kSunny});
    Workspace w(server.base(), {}, [](QObject* parent) {
      auto* s = new ScriptedSource(parent);
      // With this set, the answer arrives inside requestUpdate, before that call returns.
      s->atOnce = QGeoPositionInfo(QGeoCoordinate(39.9, 116.4), QDateTime::currentDateTimeUtc());
      return s;
    });
    QList<bool> busy;  // as each change told it
    connect(w.weather, &WeatherControl::lookupChanged, this, [&] { busy << w.weather->lookupBusy(); });
    w.weather->useCurrentPosition();
    w.waitIdle();
    // The order shows that the busy flag goes up before the source is asked. Raised afterwards, it
    // would come after the answer and stay up.
    QCOMPARE(busy, (QList<bool>{true, false}));
    JCOMPARE(w.settings()["weatherLocation"], location("当前位置", 39.9, 116.4));
  }

  // A cached position counts while it is at most 30 minutes old.
  void cachedPositionAge_data() {
    QTest::addColumn<qint64>("ageMs");
    QTest::addColumn<bool>("used");
    QTest::newRow("10 minutes") << qint64(600000) << true;
    // Exactly 1800000 ms still counts; the limit is inclusive.
    QTest::newRow("30 minutes") << qint64(1800000) << true;
    QTest::newRow("31 minutes") << qint64(1860000) << false;
  }
  void cachedPositionAge() {
    QFETCH(qint64, ageMs);
    QFETCH(bool, used);
    WeatherServer server;
    server.serve("/v1/forecast", {200, kSunny});
    // Filled in by the factory below, and null again should the source be deleted.
    QPointer<ScriptedSource> made;
    // Ages are counted back from the fixed clock, so the 30 minute row sits exactly on the limit
    // however slowly the test runs.
    const qint64 now = clock_.nowMs();
    Workspace w(server.base(), {}, [&made, now, ageMs](QObject* parent) {
      auto* s = new ScriptedSource(parent);
      s->last =
          QGeoPositionInfo(QGeoCoordinate(22.5, 114.0), QDateTime::fromMSecsSinceEpoch(now - ageMs, QTimeZone::utc()));
      made = s;
      return s;
    });
    w.weather->useCurrentPosition();
    QVERIFY(made);
    // A cached position that is recent enough is used without asking; an older one leads to one
    // request. That request stays unanswered, as `atOnce` is not set, so the 31 minute row ends in
    // the time-out message.
    QCOMPARE(made->requests, used ? 0 : 1);
    w.waitIdle();
    if (used)
      JCOMPARE(w.settings()["weatherLocation"], location("当前位置", 22.5, 114.0));
    else
      QCOMPARE(w.weather->lookupError(), QStringLiteral("无法读取当前位置，请允许定位或手动输入城市"));
  }
};

// Runs under QCoreApplication, which gives the network and the timers an event loop without
// needing a display. The moc file is included below because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TestWeather)
#include "test_weather.moc"
