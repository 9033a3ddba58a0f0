// Weather rules without a network: the texts the views show, the condition
// table, decimal coordinates and where the requests go.
#include <QTest>

#include "test_support.h"
#include "weather_rules.h"

using namespace lunobe;
using namespace lunobe::media;

namespace {

// Humidity comes in as Json, not double, so a row can hold the integer 61 or the fraction 61.5 and
// the text must show it just as stored.
Json snapshot(double temperature, double felt, Json humidity) {
  return Json{{"label", "杭州 · 浙江 · 中国"},
              {"condition", "晴间多云"},
              {"temperature", temperature},
              {"apparentTemperature", felt},
              {"humidity", humidity},
              {"weatherCode", 2},
              {"updatedAt", "2024-05-12T14:00:00.000Z"}};
}

// Without a place, weatherLocation stays null rather than absent. The label here is 杭州市 while the
// snapshot says 杭州 · 浙江 · 中国, so an expected text reveals which of the two it was taken from.
Json settings(bool live, bool located) {
  Json s{{"liveWeather", live}, {"weatherLocation", nullptr}};
  if (located) s["weatherLocation"] = Json{{"label", "杭州市"}, {"latitude", 30.29}, {"longitude", 120.16}};
  return s;
}

// Flattens the texts to three lines (chip, floating label, status) so that one comparison covers
// them all. For a hidden chip its three texts are left out, so a row says nothing about what they
// hold then.
QString render(const WeatherTexts& t) {
  return (t.chipShown ? t.chipText + " / " + t.chipPlace + " / " + t.chipTooltip : QStringLiteral("no chip")) + "\n" +
         t.floatingLabel + "\n" + t.statusTitle + " / " + t.statusDetail;
}

}  // namespace

class TestWeatherRules : public QObject {
  Q_OBJECT
 private slots:
  void texts_data() {
    QTest::addColumn<QString>("settingsText");
    QTest::addColumn<QString>("snapshotText");
    QTest::addColumn<QString>("diaryText");
    QTest::addColumn<QString>("shown");
    // Rows carry JSON as text, which texts() parses again; a failed row can then be read in the
    // test output.
    auto text = [](const Json& j) { return QString::fromStdString(stringify(j)); };
    const QString diary = R"({"content":"","mood":"","weather":"小雨","temperature":"18°C"})";
    QTest::newRow("live, with a snapshot")
        << text(settings(true, true)) << text(snapshot(24.6, 26.2, 61)) << diary
        << "晴间多云 25° / 杭州 · 浙江 · 中国 / 体感 26°C · 湿度 61% · 点击进入设置\n晴间多云 · 25°C\n"
           "晴间多云 · 25°C / 杭州 · 浙江 · 中国 · 体感 26°C · 湿度 61%";
    // Only the chip and the floating label follow the live switch: the label falls back to the
    // diary's 小雨 · 18°C, while the status still describes the snapshot.
    QTest::newRow("live off: the diary, the snapshot still in settings")
        << text(settings(false, true)) << text(snapshot(24.6, 26.2, 61)) << diary
        << "no chip\n小雨 · 18°C\n晴间多云 · 25°C / 杭州 · 浙江 · 中国 · 体感 26°C · 湿度 61%";
    // With no snapshot the status detail can only name the place from the settings, hence 杭州市.
    QTest::newRow("live, nothing fetched yet") << text(settings(true, true)) << "null"
                                               << R"({"content":"x","mood":"","weather":"","temperature":""})"
                                               << "no chip\n天气待记录\n等待获取天气 / 杭州市";
    QTest::newRow("no place") << text(settings(false, false)) << "null"
                              << "null"
                              << "no chip\n天气待记录\n尚未设置城市 / 设置后会同步到顶部与悬浮窗";
    QTest::newRow("diary temperature only") << text(settings(false, false)) << "null"
                                            << R"({"content":"","mood":"","weather":"","temperature":"3°C"})"
                                            << "no chip\n天气待记录 · 3°C\n尚未设置城市 / 设置后会同步到顶部与悬浮窗";
    // Halves go towards positive infinity: -2.5 becomes -2 and 24.5 becomes 25. std::round would
    // turn -2.5 into -3, so it cannot replace the rounding used here.
    QTest::newRow("halves round up, humidity as stored")
        << text(settings(true, true)) << text(snapshot(-2.5, 24.5, 61.5)) << "null"
        << "晴间多云 -2° / 杭州 · 浙江 · 中国 / 体感 25°C · 湿度 61.5% · 点击进入设置\n晴间多云 · -2°C\n"
           "晴间多云 · -2°C / 杭州 · 浙江 · 中国 · 体感 25°C · 湿度 61.5%";
    // Both -0.4 and -0.5 round to zero, where floating point can keep the minus sign; the text
    // must drop it.
    QTest::newRow("just below zero is 0, not -0")
        << text(settings(true, true)) << text(snapshot(-0.4, -0.5, 0)) << "null"
        << "晴间多云 0° / 杭州 · 浙江 · 中国 / 体感 0°C · 湿度 0% · 点击进入设置\n晴间多云 · 0°C\n"
           "晴间多云 · 0°C / 杭州 · 浙江 · 中国 · 体感 0°C · 湿度 0%";
  }
  void texts() {
    QFETCH(QString, settingsText);
    QFETCH(QString, snapshotText);
    QFETCH(QString, diaryText);
    QFETCH(QString, shown);
    // The parse result is dereferenced unchecked, so each row has to hold valid JSON. A missing
    // snapshot or diary is therefore the text "null", not an empty string.
    auto parse = [](const QString& t) { return *tryParse(t.toStdString()); };
    QCOMPARE(render(weatherTexts(parse(settingsText), parse(snapshotText), parse(diaryText))), shown);
  }

  void conditions() {
    // The last row takes codes from the gaps and from outside the table: 4 follows 3, 50 lies
    // between 48 and 51, and -1 and 1000 are beyond both ends. They must get the fallback text, so
    // ranges such as "51 to 67" would be too wide in the lookup.
    const std::vector<std::pair<std::vector<int>, QString>> table{
        {{0}, "晴"},
        {{1, 2}, "晴间多云"},
        {{3}, "阴"},
        {{45, 48}, "雾"},
        {{51, 53, 55, 56, 57}, "毛毛雨"},
        {{61, 63, 65, 66, 67, 80, 81, 82}, "雨"},
        {{71, 73, 75, 77, 85, 86}, "雪"},
        {{95, 96, 99}, "雷雨"},
        {{-1, 4, 50, 60, 100, 1000}, "天气变化中"},
    };
    for (const auto& [codes, condition] : table)
      for (int code : codes) QCOMPARE(weatherCondition(code), condition);
    // A fraction must not be cut to an integer first: 2.5 would become 2 and read 晴间多云.
    QCOMPARE(weatherCondition(2.5), QStringLiteral("天气变化中"));
  }

  void decimals_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("fraction") << 30.29365 << "30.29365";
    QTest::newRow("negative") << -12.5 << "-12.5";
    QTest::newRow("whole") << 120.0 << "120";
    // Default number formatting would give 1e-07 here; the text has to stay in plain decimals.
    QTest::newRow("tiny, not in exponent form") << 1e-7 << "0.0000001";
    QTest::newRow("negative zero") << -0.0 << "0";
  }
  void decimals() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(decimalText(value), text);
  }

  void addresses() {
    // The base has a path of its own with a closing slash: /proxy/ must be kept and joined to
    // v1/search without a double slash. The place name is sent as percent-encoded UTF-8, three
    // bytes for each of the two characters.
    QCOMPARE(geocodingUrl(QUrl("http://127.0.0.1:8080/proxy/"), "杭州").toString(QUrl::FullyEncoded),
             QStringLiteral(
                 "http://127.0.0.1:8080/proxy/v1/search?name=%E6%9D%AD%E5%B7%9E&count=1&language=zh&format=json"));
    // Here the base has no path at all, and the commas between the requested fields are expected
    // as %2C.
    QCOMPARE(
        forecastUrl(QUrl("https://api.open-meteo.com"), -33.86785, 151.20732).toString(QUrl::FullyEncoded),
        QStringLiteral("https://api.open-meteo.com/v1/forecast?latitude=-33.86785&longitude=151.20732&current="
                       "temperature_2m%2Capparent_temperature%2Crelative_humidity_2m%2Cweather_code&timezone=auto"));
  }

  void hostsFromEnvironment_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("geocoding");
    QTest::newRow("unset") << QByteArray() << "https://geocoding-api.open-meteo.com";
    QTest::newRow("a local server") << QByteArray("http://127.0.0.1:4567") << "http://127.0.0.1:4567";
    QTest::newRow("not http") << QByteArray("file:///etc") << "https://geocoding-api.open-meteo.com";
    QTest::newRow("with a query") << QByteArray("http://h/?x=1") << "https://geocoding-api.open-meteo.com";
  }
  void hostsFromEnvironment() {
    QFETCH(QByteArray, value);
    QFETCH(QString, geocoding);
    // An empty value removes the variable, so the "unset" row tests a missing variable rather than
    // an empty one.
    if (value.isEmpty())
      qunsetenv("LUNOBE_WEATHER_GEOCODING_URL");
    else
      qputenv("LUNOBE_WEATHER_GEOCODING_URL", value);
    // A value was given but the default host is expected, so it must have been refused with a
    // warning. ignoreMessage also fails the test when that warning never comes.
    if (geocoding.startsWith("https://geocoding") && !value.isEmpty())
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("LUNOBE_WEATHER_GEOCODING_URL is not an http"));
    const WeatherHosts hosts = WeatherHosts::fromEnvironment();
    // Cleared before the comparison, because QCOMPARE returns from the function on failure and the
    // value would otherwise leak into later tests.
    qunsetenv("LUNOBE_WEATHER_GEOCODING_URL");
    QCOMPARE(hosts.geocoding.toString(), geocoding);
  }
};

QTEST_GUILESS_MAIN(TestWeatherRules)
#include "test_weather_rules.moc"
