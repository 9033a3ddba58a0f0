#include <QTest>

#include <charconv>
#include <cmath>

#include "json.h"

using namespace lunobe;

class TestJson : public QObject {
  Q_OBJECT
 private slots:
  void numbersLikeJavaScript_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 1.0 << QString("1");
    QTest::newRow("volume") << 0.68 << QString("0.68");
    QTest::newRow("negative zero") << -0.0 << QString("0");
    QTest::newRow("ms") << 1740787200000.0 << QString("1740787200000");
    QTest::newRow("big") << 1e21 << QString("1e+21");
    QTest::newRow("below big") << 1e20 << QString("100000000000000000000");
    QTest::newRow("tiny") << 1e-7 << QString("1e-7");
    QTest::newRow("small") << 0.000001 << QString("0.000001");
    QTest::newRow("third") << 1.0 / 3 << QString("0.3333333333333333");
    QTest::newRow("sum") << 0.1 + 0.2 << QString("0.30000000000000004");
    QTest::newRow("neg exp") << -1.5e-10 << QString("-1.5e-10");
    QTest::newRow("nan") << std::nan("") << QString("null");
    QTest::newRow("coordinate") << 100.5 + 3 * 1.25 << QString("104.25");
    QTest::newRow("negative decimal") << -12.375 << QString("-12.375");
    QTest::newRow("many decimals") << 0.12345678901 << QString("0.12345678901");
    QTest::newRow("eight decimals") << 0.00000015 << QString("1.5e-7");
    QTest::newRow("millionth") << 0.0000015 << QString("0.0000015");
    QTest::newRow("inf") << double(INFINITY) << QString("null");
  }
  void numbersLikeJavaScript() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(stringify(Json(value))), text);
  }

  // The fast path for short decimals must agree with the general one everywhere.
  void shortDecimalsMatchShortestForm() {
    for (int i = -200000; i <= 200000; i += 7) {
      for (double scale : {1.0, 0.1, 0.01, 0.001, 1e-5, 1e-7, 123.456}) {
        double v = i * scale;
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, v);  // shortest round trip
        double back = std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
        std::string ours = stringify(Json(v));
        QVERIFY2(std::strtod(ours.c_str(), nullptr) == v, ours.c_str());
        QVERIFY(back == v);
        // Same significant digits as the shortest form.
        auto sig = [](std::string t) {
          std::string d;
          size_t e = t.find_first_of("eE");
          for (char c : t.substr(0, e)) if (std::isdigit(static_cast<unsigned char>(c))) d += c;
          while (!d.empty() && d.front() == '0') d.erase(d.begin());
          while (!d.empty() && d.back() == '0') d.pop_back();
          return d;
        };
        QCOMPARE(sig(ours), sig(std::string(buf, res.ptr)));
      }
    }
  }

  void stringsAndStructure() {
    Json v = Json::object();
    v["b"] = "引号\"\\\n\t\x01";
    v["a"] = Json::array({1, true, nullptr, Json::object()});
    QCOMPARE(QString::fromStdString(stringify(v)),
             QString::fromUtf8("{\"b\":\"引号\\\"\\\\\\n\\t\\u0001\",\"a\":[1,true,null,{}]}"));
    QCOMPARE(QString::fromStdString(stringifyIndented(v)),
             QString::fromUtf8("{\n  \"b\": \"引号\\\"\\\\\\n\\t\\u0001\",\n  \"a\": [\n    1,\n    "
                               "true,\n    null,\n    {}\n  ]\n}"));
  }

  void invalidUtf8IsReplacedNeverThrows() {
    std::string bad = "a\xff" "b\xed\xa0\x80" "c";
    QCOMPARE(QString::fromStdString(stringify(Json(bad))), QString::fromUtf8("\"a\uFFFDb\uFFFD\uFFFD\uFFFDc\""));
    auto parsed = tryParse("\"x\xc3\"");
    QVERIFY(parsed.has_value());
    QCOMPARE(QString::fromStdString(parsed->get<std::string>()), QString::fromUtf8("x\uFFFD"));
    QVERIFY(!tryParse("{oops").has_value());
    QVERIFY(!tryParse("").has_value());
  }

  void truthiness_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("truthy");
    for (auto [j, t] : std::initializer_list<std::pair<const char*, bool>>{
             {"false", false}, {"null", false}, {"0", false}, {"0.0", false}, {"\"\"", false},
             {"true", true}, {"-1", true}, {"\"0\"", true}, {"[]", true}, {"{}", true}, {"0.5", true}})
      QTest::newRow(j) << QString(j) << t;
  }
  void truthiness() {
    QFETCH(QString, json);
    QFETCH(bool, truthy);
    QCOMPARE(lunobe::truthy(*tryParse(json.toStdString())), truthy);
    QVERIFY(!lunobe::truthy(Json(Json::value_t::discarded)));
  }

  void trimAndCut() {
    QCOMPARE(jsTrim(QString::fromUtf8("\u3000 \t名字\u00a0\n")), QString::fromUtf8("名字"));
    QCOMPARE(jsTrim(QString::fromUtf8("\ufeffx\u2003")), QString("x"));
    QCOMPARE(utf16Cut(QString("abcdefghijklmnopqrst"), 16), QString("abcdefghijklmnop"));
    // A cut in code units splits a character outside the basic plane, as JavaScript does.
    QCOMPARE(utf16Cut(QString::fromUtf8("😀😀"), 3).size(), 3);
  }
};

QTEST_GUILESS_MAIN(TestJson)
#include "test_json.moc"
