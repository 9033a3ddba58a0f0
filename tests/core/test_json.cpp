/*
 * Checks that the JSON layer writes, reads and packs values as JavaScript would. Fixed tables pin
 * exact texts for stringify and tryParse, and the reader's table also feeds the packed-row test.
 * The random tests are round trips: randomValue or randomMap draws a value, it goes through text
 * or a record, and the result is compared with the original. The generators start from fixed
 * seeds, so a failing value comes back on the next run. The tests share no state.
 */
#include <QTest>

#include <charconv>
#include <cmath>
#include <functional>
#include <future>
#include <random>

#include "json.h"
#include "record_value.h"

using namespace lunobe;

namespace {

// From depth 5 on, the switch has five outcomes, all scalars, so the deepest list or map sits at
// depth 4 and the recursion ends.
Json randomValue(std::mt19937& rng, int depth) {
  switch (rng() % (depth > 4 ? 5 : 7)) {
    case 0:
      return Json(nullptr);
    case 1:
      return Json(bool(rng() % 2));
    case 2:
      // Two 32-bit draws span about -2^44 to 2^32: wider than an int, yet within the 2^53 up to
      // which a double holds every integer exactly.
      return Json(int64_t(rng()) - int64_t(rng()) * 4096);
    // Steps of 1/64 are exact in binary and need at most six decimals: a draw of 1 gives 0.015625
    // - 300 = -299.984375.
    case 3:
      return Json(double(int(rng() % 100000)) / 64.0 - 300.0);
    case 4: {
      std::string s;
      // Picks single bytes, so multi-byte characters come out torn. sanitizeUtf8 must run before
      // the value is used, because nlohmann's dump throws on invalid UTF-8.
      for (int i = rng() % 12; i > 0; --i) s += "a\"\\\n\x01é中😀/"[rng() % 13];
      return Json(sanitizeUtf8(s));
    }
    case 5: {
      Json a = Json::array();
      for (int i = rng() % 5; i > 0; --i) a.push_back(randomValue(rng, depth + 1));
      return a;
    }
    default: {
      Json o = Json::object();
      // Up to four draws from seven names: a repeated name overwrites the earlier value, so the
      // map can be smaller than the count drawn.
      for (int i = rng() % 5; i > 0; --i) o["k" + std::to_string(rng() % 7)] = randomValue(rng, depth + 1);
      return o;
    }
  }
}

// A map of a dozen fields of any kind, as a record of a list holds.
Json randomMap(std::mt19937& rng) {
  Json o = Json::object();
  for (int i = rng() % 13; i > 0; --i) o["f" + std::to_string(rng() % 20)] = randomValue(rng, 1);
  return o;
}

}  // namespace

class TestJson : public QObject {
  Q_OBJECT
 private slots:
  // The rows cover the borders of JavaScript's number format: plain digits from 1e-6 to below
  // 1e21, an exponent outside that, no sign on zero, and null for NaN and infinity, which JSON
  // cannot write.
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
    // The steps pass over zero (-3 is followed by 4), so each value has a significant digit to
    // compare. The scales turn the same integers into whole numbers, short decimals and products
    // with many digits.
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
          // Drops sign, point, exponent and outer zeros, since the writers differ in notation:
          // to_chars writes 100000 as 1e+05, stringify as 100000, and both reduce to 1. The strtod
          // check above covers what is dropped.
          std::string d;
          size_t e = t.find_first_of("eE");
          for (char c : t.substr(0, e))
            if (std::isdigit(static_cast<unsigned char>(c))) d += c;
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
    // Split into pieces because a \x escape takes every hex digit after it and would swallow b and
    // c. 0xFF gives one replacement character; ED A0 80, a surrogate written as UTF-8, gives
    // three, one for each byte.
    std::string bad =
        "a\xff"
        "b\xed\xa0\x80"
        "c";
    QCOMPARE(QString::fromStdString(stringify(Json(bad))), QString::fromUtf8("\"a\uFFFDb\uFFFD\uFFFD\uFFFDc\""));
    auto parsed = tryParse("\"x\xc3\"");
    QVERIFY(parsed.has_value());
    QCOMPARE(QString::fromStdString(parsed->get<std::string>()), QString::fromUtf8("x\uFFFD"));
    QVERIFY(!tryParse("{oops").has_value());
    QVERIFY(!tryParse("").has_value());
  }

  // JSON.parse's answers, text by text ("-" = a syntax error).
  void parsesAsJsonParse_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");  // what stringify writes of the result
    QTest::newRow("spaces around") << QByteArray(" \r\n\t[1 , 2]\n") << "[1,2]";
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"a\":1}") << "{\"a\":1}";
    QTest::newRow("duplicate key: last value, first place")
        << QByteArray(R"({"a":1,"b":2,"a":3})") << R"({"a":3,"b":2})";
    // The parse succeeds with infinity, and null is how stringify writes it.
    QTest::newRow("overflow is Infinity") << QByteArray("1e400") << "null";
    QTest::newRow("in a list") << QByteArray("[1e400,-1e400,1E+999]") << "[null,null,null]";
    QTest::newRow("underflow is zero") << QByteArray("[1e-400,-0.0000e-999,0.00001e-330]") << "[0,0,0]";
    QTest::newRow("huge integer") << QByteArray("123456789012345678901234567890") << "1.2345678901234568e+29";
    // 2^64 - 1 must stay an unsigned integer: a double would round it and lose the last digits.
    // The row above does not fit 64 bits and becomes a double.
    QTest::newRow("largest unsigned") << QByteArray("18446744073709551615") << "18446744073709551615";
    QTest::newRow("negative zero") << QByteArray("-0") << "0";
    QTest::newRow("escapes") << QByteArray(R"("\"\\\/\b\f\n\r\t\u0041\u00e9\u4e2d")")
                             << "\"\\\"\\\\/\\b\\f\\n\\r\\tAé中\"";
    QTest::newRow("surrogate pair") << QByteArray(R"("\ud83d\ude00")") << "\"😀\"";
    QTest::newRow("lone surrogates") << QByteArray(R"(["\ud83d","\ude00x","\ud83d\u0041"])")
                                     << "[\"\uFFFD\",\"\uFFFDx\",\"\uFFFDA\"]";
    QTest::newRow("invalid UTF-8 in a string") << QByteArray("\"a\xff\xc3\"") << "\"a\uFFFD\uFFFD\"";
    QTest::newRow("NUL escape") << QByteArray(R"("a\u0000b")") << "\"a\\u0000b\"";
    for (const char* bad : {"",    " ",     "[1,]",      "{\"a\":1,}",    "01",      "1.",        ".5",
                            "+1",  "-",     "1e",        "1e+",           "tru",     "nul",       "[1 2]",
                            "1 2", "{a:1}", "{\"a\" 1}", "\"tab\there\"", "\"\\x\"", "\"\\u12\"", "\"open",
                            "[",   "{",     "]",         "\xff",          "NaN",     "Infinity",  "'x'"})
      QTest::newRow(qPrintable(QString("bad: ") + QString::fromLatin1(bad))) << QByteArray(bad) << "-";
  }
  void parsesAsJsonParse() {
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    auto v = tryParse(std::string_view(text.constData(), size_t(text.size())));
    if (expected == "-") {
      QVERIFY2(!v, v ? stringify(*v).c_str() : "");
      return;
    }
    QVERIFY(v);
    QCOMPARE(QString::fromStdString(stringify(*v)), expected);
  }

  // Whatever nlohmann writes, we read back as the same value.
  void readsBackRandomValues() {
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
      Json v = randomValue(rng, 0);
      // dump writes a whole double as 3.0 where stringify writes 3, so both sides go through
      // stringify before their texts are compared.
      auto back = tryParse(v.dump());
      QVERIFY(back);
      QCOMPARE(stringify(*back), stringify(v));
      QCOMPARE(*back == v, true);
    }
  }

  // A record gives back the value it was made of, and writes the same text.
  void recordsHoldTheirValue() {
    std::mt19937 rng(11);
    for (int i = 0; i < 3000; ++i) {
      const Json v = i % 2 ? randomValue(rng, 0) : randomMap(rng);
      const Record r = RecordValue::of(v);
      QCOMPARE(r->isMap(), v.is_object());
      QCOMPARE(r->stringified(), stringify(v));
      QVERIFY(r->toJson() == v);
      QVERIFY(r->equals(v));
      QVERIFY(*r == *RecordValue::of(v));
      if (v.is_object() && !v.empty()) {
        Json other = v;
        // A list the generator cannot produce, since its strings hold no c, h or n, so the altered
        // value is sure to differ.
        other.begin().value() = Json::array({"changed"});
        QVERIFY(!r->equals(other));
        QVERIFY(!(*r == *RecordValue::of(other)));
      }
    }
  }

  // A stored row packed straight from its text is the record of its value,
  // for every text the reader knows (as a field's value, and on its own);
  // a text it does not take is left to the full reading.
  void flatTextPacksAsParsed_data() { parsesAsJsonParse_data(); }
  void flatTextPacksAsParsed() {
    QFETCH(QByteArray, text);
    const std::string t(text.constData(), size_t(text.size()));
    // The text stands as the first field in tight spacing, as the last in loose spacing, and as
    // the whole row, so what surrounds a value varies.
    for (const std::string& row : {"{\"v\":" + t + ",\"n\":1}", " { \"n\" : 1 , \"v\" :" + t + "}", t}) {
      const Record packed = RecordValue::ofFlatText(row);
      const auto parsed = tryParse(row);
      // Text that tryParse refuses must be refused here too. Valid text may give an equal record
      // or null, which leaves the row to tryParse.
      if (!parsed) {
        QVERIFY2(!packed, row.c_str());
        continue;
      }
      if (packed) QVERIFY2(*packed == *RecordValue::of(*parsed), row.c_str());
    }
  }
  void flatTextPacksRandomMaps() {
    std::mt19937 rng(13);
    int taken = 0, flat = 0;
    for (int i = 0; i < 3000; ++i) {
      Json v = randomMap(rng);
      bool nested = false;
      for (const auto& [k, x] : v.items()) nested |= x.is_structured();
      if (i % 3 == 0 && !v.empty()) v.begin().value() = "a\"\\\n\x01é中😀/";
      flat += !nested;
      for (const std::string& row : {stringify(v), v.dump(), v.dump(2)}) {
        const Record packed = RecordValue::ofFlatText(row);
        if (!packed) continue;
        ++taken;
        QVERIFY2(*packed == *RecordValue::of(*tryParse(row)), row.c_str());
      }
      // Without this check a reader that refused every row would pass.
      if (!nested) QVERIFY2(RecordValue::ofFlatText(stringify(v)), stringify(v).c_str());
    }
    // Guards the loop itself: enough flat maps were drawn, and the rows taken reach three per flat
    // map. There can be more, since the swap above may flatten a map already counted as nested.
    QVERIFY(flat > 300 && taken >= 3 * flat);
    // Left to the full reading: a name given twice, a nested value, a leading mark, a list.
    for (const char* row : {R"({"a":1,"a":2})", R"({"a":{"b":1}})", "\xEF\xBB\xBF{\"a\":1}", "[1]", R"({"\u0061":1})"})
      QVERIFY2(!RecordValue::ofFlatText(row) && tryParse(row), row);
    QVERIFY(*RecordValue::ofFlatText("{}") == *RecordValue::of(Json::object()));
  }

  void recordFieldsReadAsTheValue() {
    const Json v = Json::parse(R"({"id":7,"big":18446744073709551615,"f":0.5,"nan":null,"t":"文字","e":"",)"
                               R"("yes":true,"no":false,"zero":0,"list":[],"map":{"a":1}})");
    const Record r = RecordValue::of(v);
    QCOMPARE(r->fieldCount(), v.size());
    QCOMPARE(r->number("id"), std::optional<double>(7));
    QCOMPARE(r->number("f"), std::optional<double>(0.5));
    // The getters do not convert: number on text is nullopt, and text on a number is an empty
    // view, the same as for an absent field.
    QCOMPARE(r->number("t"), std::nullopt);
    QVERIFY((*r)["big"] == v["big"]);
    QCOMPARE(r->text("t"), std::string_view("文字"));
    QCOMPARE(r->text("id"), std::string_view());
    QCOMPARE(r->text("absent"), std::string_view());
    // A null field is found but does not count as present; an absent one is not even found.
    QVERIFY(r->present("id") && !r->present("nan") && r->find("nan") && !r->find("absent"));
    QVERIFY(r->find(RecordValue::Name("t")) == r->find("t"));
    // JavaScript truthiness, field by field, as for the value.
    for (const auto& [k, x] : v.items()) QCOMPARE(r->truthy(k), truthy(x));
    QVERIFY(!r->truthy("absent"));
    QVERIFY((*r)["map"] == v["map"]);
  }

  // Names are shared by every thread that makes records, and each reads its own.
  void recordsMadeOnManyThreads() {
    // std::launch::async forces separate threads, where the default policy could run the work one
    // after another. Each thread mixes a name used by all with 50 of its own, and returns a
    // verdict so that QVERIFY runs on the test's thread.
    std::vector<std::future<bool>> runs;
    for (int t = 0; t < 4; ++t)
      runs.push_back(std::async(std::launch::async, [t] {
        for (int i = 0; i < 500; ++i) {
          Json v{{"shared", i}, {"own" + std::to_string(t) + "_" + std::to_string(i % 50), "x"}};
          if (RecordValue::of(v)->stringified() != stringify(v)) return false;
        }
        return true;
      }));
    for (auto& r : runs) QVERIFY(r.get());
  }

  // Nesting from outside never reaches the call stack; a deep value is no value.
  void depthIsBounded() {
    // nested(3) is [[[1]]]. kMaxJsonDepth brackets are still read, one more is refused.
    auto nested = [](int depth, const char* inner = "1") {
      return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
    };
    QVERIFY(tryParse(nested(kMaxJsonDepth)));
    QVERIFY(!tryParse(nested(kMaxJsonDepth + 1)));
    QVERIFY(!tryParse(nested(1000000)));
    QVERIFY(!tryParse(std::string(1000000, '[')));  // cut short as well

    // A document loses only the field that is too deep.
    std::string doc = "{\"notes\":" + nested(100000) +
                      ",\"todos\":[{\"id\":1}],\"diaries\":" + nested(kMaxJsonDepth - 1, "{}") +
                      "}";  // exactly at the limit
    // Starts at -1, so the check for 1 proves it was written. The diaries field is kMaxJsonDepth
    // levels deep inside the document's own map, so that outer map does not count against a field.
    int cut = -1;
    auto d = tryParseDocument(doc, kMaxJsonDepth, &cut);
    QVERIFY(d);
    QCOMPARE(cut, 1);
    QCOMPARE(QString::fromStdString(stringify((*d)["notes"])), QString("null"));
    QCOMPARE(QString::fromStdString(stringify((*d)["todos"])), QString("[{\"id\":1}]"));
    QCOMPARE((*d)["diaries"].is_array(), true);
    // The check must agree with the parse: valid, with one field cut. A root list that is too deep
    // has no field to cut, so the whole text is invalid.
    DocumentShape shape = checkDocument(doc);
    QVERIFY(shape.valid && shape.map);
    QCOMPARE(shape.cutFields, 1);
    QVERIFY(!checkDocument(doc.substr(0, doc.size() - 1)).valid);
    QVERIFY(!checkDocument(nested(kMaxJsonDepth + 2)).valid);
    QVERIFY(checkDocument("[1]").valid && !checkDocument("[1]").map);
  }

  void truthiness_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("truthy");
    // "0" is a non-empty string, and [] and {} are objects, so JavaScript takes all three for
    // true, while 0.0 is false like 0.
    for (auto [j, t] : std::initializer_list<std::pair<const char*, bool>>{{"false", false},
                                                                           {"null", false},
                                                                           {"0", false},
                                                                           {"0.0", false},
                                                                           {"\"\"", false},
                                                                           {"true", true},
                                                                           {"-1", true},
                                                                           {"\"0\"", true},
                                                                           {"[]", true},
                                                                           {"{}", true},
                                                                           {"0.5", true}})
      QTest::newRow(j) << QString(j) << t;
  }
  void truthiness() {
    QFETCH(QString, json);
    QFETCH(bool, truthy);
    // Qualified because the local truthy from QFETCH hides the function.
    QCOMPARE(lunobe::truthy(*tryParse(json.toStdString())), truthy);
    // discarded is nlohmann's mark for a failed parse and counts as false.
    QVERIFY(!lunobe::truthy(Json(Json::value_t::discarded)));
  }

  // Trimming follows JavaScript's white space, so the ideographic, no-break and em spaces and the
  // byte-order mark go too. The cut counts UTF-16 units: two emoji are four, and 3 leaves one and
  // a half.
  void trimAndCut() {
    QCOMPARE(jsTrim(QString::fromUtf8("\u3000 \t名字\u00a0\n")), QString::fromUtf8("名字"));
    QCOMPARE(jsTrim(QString::fromUtf8("\ufeffx\u2003")), QString("x"));
    QCOMPARE(utf16Cut(QString("abcdefghijklmnopqrst"), 16), QString("abcdefghijklmnop"));
    // A cut in code units splits a character outside the basic plane, as JavaScript does.
    QCOMPARE(utf16Cut(QString::fromUtf8("😀😀"), 3).size(), 3);
  }
};

// A QCoreApplication is enough, as no window is used. The moc file is included below because the
// Q_OBJECT class is in a source file.
QTEST_GUILESS_MAIN(TestJson)
#include "test_json.moc"
