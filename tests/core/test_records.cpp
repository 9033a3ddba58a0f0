/*
 * Checks how stored data is repaired, seeded and formatted while time stands still. A fixed clock
 * is installed for the whole run and set back before each test row, so ids, dates and time stamps
 * have known texts. The repair table compares each result as stored text; later tests run the same
 * repairs twice over a wide corpus and compare record lists with plain values. The rest pins ids,
 * instants, date keys, clock texts, file names and the exact seeds.
 */
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <cmath>
#include <limits>

#include "clock.h"
#include "records.h"

using namespace lunobe;

namespace {

// 2025-02-28T16:30:00.123Z, already 2025-03-01 00:30 in UTC+8.
constexpr qint64 kNow = 1740760200123;
// The local date of kNow in the UTC+8 zone that init() sets, so the three change together: in UTC
// the same instant is still 2025-02-28.
const char* kToday = "2025-03-01";

Json J(const char* text) { return Json::parse(text); }
// Comparing as stored text makes field order count, writes 1 and 1.0 alike, and lets two NaNs
// match, since both become null.
QString S(const Json& v) { return QString::fromStdString(stringify(v)); }

// Expected texts name the fixed instant as @NOW@ (+n as @NOW1@, @NOW2@) and today as @TODAY@.
QString expand(QString text) {
  // The closing @ keeps @NOW@ from matching inside @NOW1@, so the order of the replacements does
  // not matter. @NOW1@ becomes 1740760200124.
  text.replace("@NOW1@", QString::number(kNow + 1));
  text.replace("@NOW2@", QString::number(kNow + 2));
  text.replace("@NOW@", QString::number(kNow));
  text.replace("@TODAY@", kToday);
  return text;
}

// A repaired to-do with every field at its default but the id and the title.
QString plainTodo(const QString& id, const QString& title = "\"未命名待办\"") {
  // Both arguments are raw JSON: an id of 7 gives a number, and a title must bring its own quotes,
  // as the default does. The result still holds placeholders, which addCases expands.
  return QString(
             "{\"id\":%1,\"title\":%2,\"description\":\"\",\"priority\":\"medium\",\"planDate\":\"@TODAY@\","
             "\"time\":\"18:00\",\"status\":\"action\",\"followUpSent\":false,\"reminderSent\":false,"
             "\"completed\":false}")
      .arg(id, title);
}

using Repair = Json (*)(const Json&);

struct Case {
  const char* name;
  Repair repair;
  QString input;
  QString expected;
};

// A test column needs a type known to Qt's meta system, so the function pointer travels as an
// integer and repairs() casts it back to the same type. Placeholders are expanded in expected but
// not in input.
void addCases(std::initializer_list<Case> cases) {
  for (const Case& c : cases)
    QTest::newRow(c.name) << reinterpret_cast<quintptr>(c.repair) << c.input << expand(c.expected);
}

}  // namespace

class TestRecords : public QObject {
  Q_OBJECT

  FixedClock clock_{kNow, QTimeZone(8 * 3600)};
  // Optional, so the clock can be installed and removed by the two slots below. It is declared
  // after clock_ and so is destroyed before the clock it was given.
  std::optional<ScopedClock> scoped_;

 private slots:
  // Installed once for the whole run: data functions run before init().
  void initTestCase() { scoped_.emplace(clock_); }
  void cleanupTestCase() { scoped_.reset(); }
  // Qt calls this before every row and every plain test. Without it, the zone set by dateKeys or
  // the zero time set by ids would leak into later tests.
  void init() {
    clock_.setMs(kNow);
    clock_.setZone(QTimeZone(8 * 3600));
  }

  // A whole of the wrong shape gives the seed or defaults, or an empty list or map for tracks and
  // diaries. Unknown fields are dropped, except that workflows in the current form come back
  // untouched. How strict a field is differs: notifications keeps "yes" and a diary keeps a
  // content of 5, while a to-do's title of 5 is replaced.
  void repairs_data() {
    QTest::addColumn<quintptr>("repair");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Inside its own initialiser the variable already hides the function, hence lunobe::. These
    // four expected texts come from the code under test itself; seedsAreExactAndRepaired pins what
    // they contain.
    const QString seedTodos = S(lunobe::seedTodos());
    const QString defaultsFocus = S(focusDefaults());
    // Names are trimmed, cut and trimmed again. The display name takes 16 UTF-16 units: fifteen
    // letters and two spaces are cut to one space, which the second trim removes. An a and eight
    // emoji are 17 units, so the last emoji is halved and written as U+FFFD. The companion name
    // takes 12 units: six emoji of seven.
    const QString defaultsSettings = S(settingsDefaults());
    const QString seedFlows = S(seedWorkflows());
    // A to-do's fallback id is the clock's time plus its place among the entries that survive:
    // once 0, "", false, null and 0.0 are gone, 5, "abc" and [1] get kNow, kNow + 1 and kNow + 2.
    // In focus, a remaining of -3 is raised to 0, but the text "90" counts as missing and gives
    // the default.
    addCases({
        // To-dos.
        {"todos: not a list", repairTodos, "{\"a\":1}", seedTodos},
        {"todos: text", repairTodos, "\"oops\"", seedTodos},
        {"todos: null", repairTodos, "null", seedTodos},
        {"todos: null entry and a rough map", repairTodos,
         R"([null,{"title":"买菜","priority":"urgent","planDate":"2025-3-01","status":"doing"}])",
         "[" + plainTodo("@NOW@", "\"买菜\"") + "]"},
        {"todos: falsy entries dropped, others rebuilt by position", repairTodos,
         R"([0,"",false,null,5,0.0,"abc",[1]])",
         "[" + plainTodo("@NOW@") + "," + plainTodo("@NOW1@") + "," + plainTodo("@NOW2@") + "]"},
        {"todos: waiting fields", repairTodos,
         R"([{"id":7,"status":"waiting","waitingOn":"\u3000 张三 \n","followUpAt":"2025-03-02T09:30:00Z"}])",
         R"([{"id":7,"title":"未命名待办","description":"","priority":"medium","planDate":"@TODAY@","time":"18:00",)"
         R"("status":"waiting","waitingOn":"张三","followUpAt":"2025-03-02T09:30:00Z","followUpSent":false,)"
         R"("reminderSent":false,"completed":false}])"},
        {"todos: blank waitingOn and dateless followUpAt dropped", repairTodos,
         R"([{"id":7,"waitingOn":"  \u3000","followUpAt":"2025-03-02","reminder":"","completedAt":""}])",
         "[" + plainTodo("7") + "]"},
        {"todos: kept fields, table order, extras dropped", repairTodos,
         R"([{"completedAt":"2025-02-01T00:00:00.000Z","foo":1,"completed":"yes","reminderSent":[],)"
         R"("reminder":"2025-03-01T09:00","followUpSent":0,"time":"soon","planDate":"2024-12-31",)"
         R"("priority":"low","description":"d","title":"","id":1.5}])",
         R"([{"id":1.5,"title":"","description":"d","priority":"low","planDate":"2024-12-31","time":"soon",)"
         R"("status":"action","followUpSent":false,"reminder":"2025-03-01T09:00","reminderSent":true,)"
         R"("completed":true,"completedAt":"2025-02-01T00:00:00.000Z"}])"},
        {"todos: wrong types", repairTodos,
         R"([{"id":"9","title":5,"description":null,"priority":"HIGH","planDate":"2025-03-01 ","time":1800,)"
         R"("status":["waiting"],"waitingOn":3,"followUpAt":20250302,"reminder":true,"completedAt":5}])",
         "[" + plainTodo("@NOW@") + "]"},
        {"todos: non-ASCII digits are not a date", repairTodos, R"([{"id":1,"planDate":"٢٠٢٥-٠٣-٠١"}])",
         "[" + plainTodo("1") + "]"},

        // Focus.
        {"focus: negative remaining", repairFocus, R"({"remaining":-3,"mode":"rest"})",
         R"({"mode":"focus","transitionMode":"manual","awaitingTransition":false,"running":false,"remaining":0,)"
         R"("endAt":null,"completedSessions":0,"focusMinutes":0})"},
        {"focus: text remaining", repairFocus, R"({"remaining":"90"})", defaultsFocus},
        {"focus: kept values, extras dropped", repairFocus,
         R"({"x":1,"focusMinutes":50,"completedSessions":2,"endAt":1740760500123,"remaining":12.5,"running":1,)"
         R"("awaitingTransition":"y","transitionMode":"auto","mode":"break"})",
         R"({"mode":"break","transitionMode":"auto","awaitingTransition":true,"running":true,"remaining":12.5,)"
         R"("endAt":1740760500123,"completedSessions":2,"focusMinutes":50})"},
        {"focus: wrong types", repairFocus,
         R"({"mode":["break"],"transitionMode":"AUTO","remaining":null,"endAt":"1740760500123",)"
         R"("completedSessions":"2","focusMinutes":true,"running":0})",
         defaultsFocus},
        {"focus: not a map", repairFocus, "[1,2]", defaultsFocus},

        // Settings.
        {"settings: long, blank and odd values", repairSettings,
         R"({"displayName":"  一二三四五六七八九十一二三四五六七八九十 ","textSize":"huge","notifications":"yes",)"
         R"("reminderSound":null,"companionName":"   ","assistantName":0,"extra":true})",
         R"({"notifications":"yes","reminderSound":true,"trayWhenActive":true,"rememberFloating":true,)"
         R"("showOnboarding":true,"displayName":"一二三四五六七八九十一二三四五六","textSize":"comfortable",)"
         R"("liveWeather":false,"weatherLocation":null,"companionEnabled":false,"companionName":"小栖",)"
         R"("assistantName":"贾维斯"})"},
        {"settings: blank display name", repairSettings, R"({"displayName":" \u3000\t"})", defaultsSettings},
        {"settings: location turns live weather on", repairSettings,
         R"({"weatherLocation":{"label":"杭州","latitude":30.25,"longitude":120.17,"timezone":"Asia/Shanghai"}})",
         R"({"notifications":true,"reminderSound":true,"trayWhenActive":true,"rememberFloating":true,)"
         R"("showOnboarding":true,"displayName":"Lunobe","textSize":"comfortable","liveWeather":true,)"
         R"("weatherLocation":{"label":"杭州","latitude":30.25,"longitude":120.17,"timezone":"Asia/Shanghai"},)"
         R"("companionEnabled":false,"companionName":"小栖","assistantName":"贾维斯"})"},
        {"settings: stored live weather false stays", repairSettings,
         R"({"liveWeather":false,"weatherLocation":{"label":"当前位置","latitude":1,"longitude":2}})",
         R"({"notifications":true,"reminderSound":true,"trayWhenActive":true,"rememberFloating":true,)"
         R"("showOnboarding":true,"displayName":"Lunobe","textSize":"comfortable","liveWeather":false,)"
         R"("weatherLocation":{"label":"当前位置","latitude":1,"longitude":2},)"
         R"("companionEnabled":false,"companionName":"小栖","assistantName":"贾维斯"})"},
        {"settings: location without latitude", repairSettings,
         R"({"weatherLocation":{"label":"杭州","longitude":120.17}})", defaultsSettings},
        {"settings: location with text latitude", repairSettings,
         R"({"weatherLocation":{"label":"杭州","latitude":"30","longitude":120.17}})", defaultsSettings},
        {"settings: names cut in UTF-16 units and trimmed after the cut", repairSettings,
         R"({"displayName":"abcdefghijklmno  xyz","companionName":"😀😀😀😀😀😀😀","textSize":"large",)"
         R"("assistantName":" 小助手 ","companionEnabled":true,"showOnboarding":false})",
         R"({"notifications":true,"reminderSound":true,"trayWhenActive":true,"rememberFloating":true,)"
         R"("showOnboarding":false,"displayName":"abcdefghijklmno","textSize":"large","liveWeather":false,)"
         R"("weatherLocation":null,"companionEnabled":true,"companionName":"😀😀😀😀😀😀",)"
         R"("assistantName":"小助手"})"},
        {"settings: a cut through a surrogate pair", repairSettings, R"({"displayName":"a😀😀😀😀😀😀😀😀"})",
         R"({"notifications":true,"reminderSound":true,"trayWhenActive":true,"rememberFloating":true,)"
         R"("showOnboarding":true,"displayName":"a😀😀😀😀😀😀😀\ufffd","textSize":"comfortable","liveWeather":false,)"
         R"("weatherLocation":null,"companionEnabled":false,"companionName":"小栖","assistantName":"贾维斯"})"},
        {"settings: not a map", repairSettings, "\"dark\"", defaultsSettings},

        // Diaries.
        {"diaries: legacy text and partial entries", repairDiaries,
         R"({"2025-03-01":"晴天散步","2025-03-02":{"mood":"开心","extra":1,"content":null},"x":null,"y":7,)"
         R"("z":{"content":5,"weather":["雨"],"temperature":"12°C"}})",
         R"({"2025-03-01":{"content":"晴天散步","mood":"","weather":"","temperature":""},)"
         R"("2025-03-02":{"content":"","mood":"开心","weather":"","temperature":""},)"
         R"("x":{"content":"","mood":"","weather":"","temperature":""},)"
         R"("y":{"content":"","mood":"","weather":"","temperature":""},)"
         R"("z":{"content":5,"mood":"","weather":["雨"],"temperature":"12°C"}})"},
        {"diaries: a list", repairDiaries, R"(["a"])", "{}"},
        {"diaries: null", repairDiaries, "null", "{}"},

        // Tracks.
        {"tracks: not a list", repairTracks, R"({"id":"a"})", "[]"},
        {"tracks: blob-only and session tracks dropped", repairTracks,
         R"([{"id":"a","src":"blob:app/1"},{"id":"b","path":"C:\\m\\b.mp3","sessionOnly":true},)"
         R"({"id":"c","mobileStored":"yes"},{"id":"d","src":""}])",
         "[]"},
        {"tracks: ids as text, defaults, colours by position before the filter", repairTracks,
         R"([null,{"id":"gone","src":"blob:x"},{"id":5,"path":"/m/a.mp3"},0,{"id":1.5,"src":"media:b.mp3","title":0,"duration":"3"},)"
         R"({"id":true,"mobileStored":true,"color":null,"artist":"某人","duration":215.5},)"
         R"({"id":"t","path":"/m/d.mp3","src":"blob:x","sessionOnly":false,"extra":1},)"
         R"({"id":[1,null,[2,3]],"path":"/m/e.mp3","color":"#000000","sessionOnly":"yes"}])",
         R"([{"id":"5","title":"未命名音乐","artist":"本地音乐","duration":0,"color":"#57c8b3","path":"/m/a.mp3"},)"
         R"({"id":"1.5","title":0,"artist":"本地音乐","duration":0,"color":"#e488a5","src":"media:b.mp3"},)"
         R"({"id":"true","title":"未命名音乐","artist":"某人","duration":215.5,"color":"#d6a568",)"
         R"("mobileStored":true},)"
         R"({"id":"t","title":"未命名音乐","artist":"本地音乐","duration":0,"color":"#8c7cf7","path":"/m/d.mp3",)"
         R"("sessionOnly":false},)"
         R"({"id":"1,,2,3","title":"未命名音乐","artist":"本地音乐","duration":0,"color":"#000000",)"
         R"("path":"/m/e.mp3","sessionOnly":"yes"}])"},

        // Workflows.
        {"workflows: current form unchanged", repairWorkflows, R"([{"id":"w","nodes":"anything","junk":[1]},5])",
         R"([{"id":"w","nodes":"anything","junk":[1]},5])"},
        {"workflows: not a list", repairWorkflows, R"({"nodes":[]})", seedFlows},
        {"workflows: null", repairWorkflows, "null", seedFlows},
    });
  }
  void repairs() {
    QFETCH(quintptr, repair);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    Json in = Json::parse(input.toStdString());
    // Parsing expected and writing it again evens out escapes and number notation in the table,
    // but not field order, which the repair has to get right.
    QCOMPARE(S(reinterpret_cast<Repair>(repair)(in)), S(Json::parse(expected.toStdString())));
  }

  void legacyWorkflowNodes() {
    // A bare list of nodes is wrapped into one workflow, which takes everything but the nodes from
    // the seed, its five edges included.
    Json out = repairWorkflows(
        J(R"([{"id":3,"type":"判断","title":"A","note":"n","x":10,"y":"top","extra":1},{"title":null},null])"));
    QCOMPARE(out.size(), size_t(1));
    // A node without an id is named by its place, counted from 0: the second becomes "1" and the
    // null third "2". The number 3 turns into text and a null title into the default, while y
    // keeps "top".
    Json expected = seedWorkflow();
    expected["nodes"] = J(R"([{"id":"3","type":"判断","title":"A","note":"n","x":10,"y":"top"},)"
                          R"({"id":"1","type":"步骤","title":"节点","note":"","x":20,"y":20},)"
                          R"({"id":"2","type":"步骤","title":"节点","note":"","x":20,"y":20}])");
    QCOMPARE(S(out[0]), S(expected));
    QCOMPARE(out[0]["edges"].size(), size_t(5));

    // An empty list counts as a list of no nodes and gives one workflow without any; a value that
    // is no list gives the full seed instead.
    Json empty = repairWorkflows(Json::array());
    QCOMPARE(S(empty[0]["nodes"]), QString("[]"));
    QCOMPARE(QString::fromStdString(empty[0]["title"].get<std::string>()), QString("从灵感到行动"));
  }

  void trackWithoutIdGetsGeneratedId() {
    Json out = repairTracks(J(R"([{"path":"/m/a.mp3"},{"id":null,"mobileStored":true}])"));
    QCOMPARE(out.size(), size_t(2));
    // Prefix, the clock's milliseconds in base 36, then a random tail. The tail may be shorter
    // than five characters or even empty, so nothing may rely on its length.
    QRegularExpression form("^track-" + QString::number(kNow, 36) + "-[0-9a-z]{0,5}$");
    for (const Json& t : out) QVERIFY2(form.match(qs(t["id"])).hasMatch(), t["id"].dump().c_str());
  }

  // A repair must leave its own output unchanged, or data would shift each time it is repaired.
  // Ids made in the first pass, the random ones of tracks included, have to survive the second.
  void repairsAreIdempotentAndTotal() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Every repair gets every value, whatever shape it expects. The invalid UTF-8 has to be built
    // in memory, since Json::parse would throw on it.
    std::vector<Json> corpus = {
        Json(),
        Json(true),
        Json(0),
        Json(-1),
        Json(1e308),
        Json(nan),
        Json(inf),
        Json(std::numeric_limits<int64_t>::min()),
        Json(std::numeric_limits<uint64_t>::max()),
        Json(""),
        Json("text"),
        Json(std::string("\xff\xfe bad utf-8")),
        Json::array(),
        Json::object(),
        J(R"([[[[[[1]]]]],{"a":{"b":{"c":[null]}}},"",0,true,{},[]])"),
        J(R"({"id":{},"title":[],"nodes":null,"remaining":{},"displayName":{"x":1}})"),
        J(R"([{"nodes":[]}])"),
        J(R"([{"id":null,"x":null},{"id":-1e308}])"),
        J(R"({"2025-01-01":{"content":{"deep":[1,2]}},"k":[null]})"),
        J(R"({"displayName":"a😀😀😀😀😀😀😀😀","companionName":"        x","assistantName":"\u3000a\u3000"})"),
    };
    // NaN and infinities can only come from memory; put them where every repair looks.
    for (const char* key : {"id", "remaining", "endAt", "completedSessions", "duration", "notifications", "liveWeather",
                            "title", "path", "content", "x"}) {
      // Once as a map and once as the entry of a list: focus, settings and diaries look into a
      // map, the other repairs into a list.
      corpus.push_back(Json{{key, nan}});
      corpus.push_back(Json::array({Json{{key, -inf}}}));
    }
    corpus.push_back(Json{{"weatherLocation", {{"label", "x"}, {"latitude", nan}, {"longitude", 1}}}});
    // Every input of the table above, too.
    for (const char* text : {
             R"([null,{"title":"买菜","priority":"urgent","planDate":"2025-3-01","status":"doing"}])",
             R"([{"id":7,"status":"waiting","waitingOn":" 张三 ","followUpAt":"2025-03-02"}])",
             R"({"weatherLocation":{"label":"杭州","latitude":30.25,"longitude":120.17}})",
             R"({"2025-03-01":"晴天散步"})",
             R"([{"id":"a","src":"blob:x"},{"id":"b","path":"p","sessionOnly":true},{"path":"q"}])",
             R"([{"id":"n1","title":"A"},{"id":"n2"}])",
         })
      corpus.push_back(J(text));

    for (Repair repair : {repairTodos, repairFocus, repairSettings, repairDiaries, repairTracks, repairWorkflows}) {
      for (const Json& input : corpus) {
        Json once = repair(input);
        Json twice = repair(once);
        // Compared as stored text: NaN kept by a map that is returned unchanged is not == itself.
        QCOMPARE(S(twice), S(once));
      }
    }
    // Each repair gives its own shape for any of these inputs. Settings come out with exactly 12
    // fields whatever was missing or extra, and there is at least one workflow even for an empty
    // list.
    for (const Json& input : corpus) {
      QVERIFY(repairTodos(input).is_array());
      QVERIFY(repairFocus(input).is_object());
      QCOMPARE(repairSettings(input).size(), size_t(12));
      QVERIFY(repairDiaries(input).is_object());
      QVERIFY(repairTracks(input).is_array());
      QVERIFY(!repairWorkflows(input).empty());
    }
  }

  // A list's records repair to what its value repairs to; a record already
  // repaired stays the very same record, and one a field off is made anew.
  void recordsRepairAsValues() {
    // null is dropped, while 5 and "s" are truthy and become default to-dos. That leaves six
    // records, and index 2 below is the one with id 8.
    const Json list = J(R"([null,{"title":"买菜","priority":"urgent","planDate":"2025-3-01","status":"doing"},
        {"id":7,"status":"waiting","waitingOn":" 张三 ","followUpAt":"2025-03-02T10:00","followUpSent":1},
        {"id":8,"title":"t","completed":true,"completedAt":"x","reminder":""},5,"s",{"id":9.5,"x":1}])");
    const RecordList once = repairTodoRecords(RecordList::of(list));
    QCOMPARE(S(once.toJson()), S(repairTodos(list)));
    const RecordList twice = repairTodoRecords(once);
    QCOMPARE(twice.size(), once.size());
    // Record is a handle, so == asks whether both lists hold the very same object; comparing
    // values would need *.
    for (size_t i = 0; i < once.size(); ++i) QVERIFY(twice.records()[i] == once.records()[i]);

    // Each variant below departs from this repaired to-do in one way: a missing field, an unknown
    // priority, an extra field, a number as title, 1 in place of true, or another field order. A
    // shortcut that reuses sound records has to notice every one.
    const Json sound = once.records()[2]->toJson();
    std::vector<Json> off;
    for (const char* field : {"followUpSent", "title", "id"}) {
      Json v = sound;
      v.erase(field);
      off.push_back(v);
    }
    Json v = sound;
    v["priority"] = "urgent";
    off.push_back(v);
    v = sound;
    v["extra"] = 1;
    off.push_back(v);
    v = sound;
    v["title"] = 3;
    off.push_back(v);
    v = sound;
    v["completed"] = 1;
    off.push_back(v);
    v = Json::object();  // the same fields in another order
    // Walks the fields backwards. Stored text follows field order, so the right fields in the
    // wrong order still have to be rebuilt.
    for (auto it = sound.get_ref<const Json::object_t&>().rbegin(); it != sound.get_ref<const Json::object_t&>().rend();
         ++it)
      v[it->first] = it->second;
    off.push_back(v);
    for (const Json& o : off) {
      const RecordList in = RecordList::of(Json::array({o}));
      const RecordList out = repairTodoRecords(in);
      QVERIFY2(out.records()[0] != in.records()[0], S(o).toUtf8().constData());
      QCOMPARE(S(out.toJson()), S(repairTodos(Json::array({o}))));
    }
  }

  void nonFiniteNumbersCountAsMissing() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is a number by type, so a type check alone would let it through. It falls back as a
    // missing field does: 1500 seconds, true, and the clock's time as the id.
    QCOMPARE(S(repairFocus(Json{{"remaining", nan}, {"completedSessions", nan}})["remaining"]), QString("1500"));
    QCOMPARE(S(repairSettings(Json{{"notifications", nan}})["notifications"]), QString("true"));
    Json todos = repairTodos(Json::array({Json{{"id", nan}}}));
    QCOMPARE(S(todos[0]["id"]), QString::number(kNow));
  }

  void ids() {
    const QRegularExpression form("^board-" + QString::number(kNow, 36) + "-[0-9a-z]{0,5}$");
    QSet<QString> seen;
    // Random tails may clash, so more than 30 distinct ids of 40 are asked for, not all of them.
    for (int i = 0; i < 40; ++i) {
      QString id = qs(makeId("board"));
      QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
      seen.insert(id);
    }
    QVERIFY(seen.size() > 30);  // same millisecond: only the random part tells them apart
    // Zero in base 36 is the single digit 0: the time part is not padded, so ids can differ in
    // length.
    clock_.setMs(0);
    QCOMPARE(qs(makeId("edge")).left(7), QString("edge-0-"));
  }

  // Before 1970 the division into seconds must round down: -1 ms is the last millisecond of 1969.
  // Outside the years 0 to 9999 the year takes a sign and six digits, as JavaScript's toISOString
  // writes it.
  void instants_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("iso");
    QTest::newRow("epoch") << qint64(0) << "1970-01-01T00:00:00.000Z";
    QTest::newRow("before epoch") << qint64(-1) << "1969-12-31T23:59:59.999Z";
    QTest::newRow("fixed") << kNow << "2025-02-28T16:30:00.123Z";
    QTest::newRow("leap day") << qint64(1709251199999) << "2024-02-29T23:59:59.999Z";
    QTest::newRow("year 10000") << qint64(253402300800000) << "+010000-01-01T00:00:00.000Z";
    QTest::newRow("year -1") << qint64(-62198755200000) << "-000001-01-01T00:00:00.000Z";
  }
  void instants() {
    QFETCH(qint64, ms);
    QFETCH(QString, iso);
    QCOMPARE(qs(isoFromMs(ms)), iso);
  }

  void instantsAgreeWithQt() {
    QCOMPARE(qs(nowIso()), QString("2025-02-28T16:30:00.123Z"));
    // Steps of about 313 years from year 1, staying below year 10000, where both sides write
    // four-digit years. The step is no whole number of days, so time of day and milliseconds vary
    // too.
    for (qint64 ms = -62135596800000; ms < 253402300799999; ms += 9876543210987)
      QCOMPARE(qs(isoFromMs(ms)), QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs));
  }

  // The rows sit close to local midnights. At UTC+8 midnight is 16:00 UTC: kNow, at 16:30, is
  // already 1 March, and 1740758399999 is the last millisecond of 28 February. At UTC-5 the new
  // year starts at 05:00 UTC, which is 1735707600000.
  void dateKeys_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("key");
    QTest::newRow("east, after local midnight") << kNow << 8 * 3600 << "2025-03-01";
    QTest::newRow("east, before local midnight") << qint64(1740758399999) << 8 * 3600 << "2025-02-28";
    QTest::newRow("west, still old year") << qint64(1735707600000 - 1) << -5 * 3600 << "2024-12-31";
    QTest::newRow("west, new year") << qint64(1735707600000) << -5 * 3600 << "2025-01-01";
    // The year keeps four digits, so keys sort by date as plain text.
    QTest::newRow("year 0900 padded") << qint64(-33765897600000) << 0 << "0900-01-01";
  }
  void dateKeys() {
    QFETCH(qint64, ms);
    QFETCH(int, offset);
    QFETCH(QString, key);
    clock_.setZone(QTimeZone(offset));
    QCOMPARE(qs(dateKeyOfMs(ms)), key);
    // The date arrives in UTC and has to be turned to the clock's zone first; its own date would
    // give 2025-02-28 for kNow.
    QCOMPARE(qs(dateKey(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()))), key);
    clock_.setMs(ms);
    QCOMPARE(qs(dateKey()), key);
  }

  // An empty key is something a caller can test for, unlike the text of some wrong date.
  void dateKeyOfInvalidDateIsEmpty() { QCOMPARE(dateKey(QDateTime()), std::string()); }

  void completionToggle() {
    // completedAt starts out last and old. Completing writes the new time and moves it right
    // behind completed, ahead of note; undoing removes it.
    Json t = J(R"({"id":1,"title":"x","completed":false,"note":"kept","completedAt":"old"})");
    Json done = setCompleted(t, true);
    QCOMPARE(
        S(done),
        QString(R"({"id":1,"title":"x","completed":true,"completedAt":"2025-02-28T16:30:00.123Z","note":"kept"})"));
    QCOMPARE(S(setCompleted(done, false)), QString(R"({"id":1,"title":"x","completed":false,"note":"kept"})"));
    // The toggle of a repaired to-do stays repaired.
    Json seed = seedTodos()[0];
    // This holds because the toggle puts completedAt where the repair would write it; in another
    // place the next repair would reorder the to-do.
    QCOMPARE(S(repairTodos(Json::array({setCompleted(seed, true)}))[0]), S(setCompleted(seed, true)));
    QCOMPARE(S(setCompleted(J(R"({"id":2})"), true)),
             QString(R"({"id":2,"completed":true,"completedAt":"2025-02-28T16:30:00.123Z"})"));
  }

  // Minutes do not fold into hours, so 6000 seconds is 100:00. Fractions are floored, which takes
  // -0.5 to -1, so the limit at zero has to come after the floor. NaN and infinity have no
  // whole-number value and give 00:00.
  void clocks_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("safe");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("mm:ss") << 870.0 << "14:30"
                           << "14:30";
    QTest::newRow("many minutes") << 6000.0 << "100:00"
                                  << "100:00";
    QTest::newRow("floored") << 59.9 << "00:59"
                             << "00:59";
    QTest::newRow("zero") << 0.0 << "00:00"
                          << "00:00";
    QTest::newRow("negative") << -5.0 << "00:00"
                              << "00:00";
    QTest::newRow("small negative floors below zero") << -0.5 << "00:00"
                                                      << "00:00";
    QTest::newRow("nan") << nan << "00:00"
                         << "00:00";
    QTest::newRow("infinite") << double(INFINITY) << "00:00"
                              << "00:00";
    QTest::newRow("one hour") << 3599.0 << "59:59"
                              << "59:59";
  }
  void clocks() {
    QFETCH(double, seconds);
    QFETCH(QString, plain);
    QFETCH(QString, safe);
    QCOMPARE(qs(formatClock(seconds)), plain);
    QCOMPARE(qs(formatClockSafe(seconds)), safe);
    QCOMPARE(qs(formatClockSafe(Json(seconds))), safe);
  }

  void clockSafeRejectsNonNumbers() {
    // Text is not converted to a number, even when it holds one, and null counts as no time. 125
    // is two minutes and five seconds.
    QCOMPARE(formatClockSafe(Json("90")), std::string("00:00"));
    QCOMPARE(formatClockSafe(Json()), std::string("00:00"));
    QCOMPARE(formatClockSafe(Json(125)), std::string("02:05"));
  }

  // Either slash ends a folder, in any mix; then the last dot and what follows it go. The dot in
  // c.d belongs to a folder and does not count. By the same rule .bashrc is all extension and
  // leaves an empty name.
  void baseNames_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("windows") << "C:\\a\\b.song.mp3"
                             << "b.song";
    QTest::newRow("posix") << "/home/u/音乐/晴天.flac"
                           << "晴天";
    QTest::newRow("mixed") << "a/b\\c.d/e"
                           << "e";
    QTest::newRow("bare") << "x"
                          << "x";
    QTest::newRow("dot file") << ".bashrc"
                              << "";
    QTest::newRow("trailing dot") << "dir/name."
                                  << "name";
    QTest::newRow("trailing slash") << "dir/"
                                    << "";
  }
  void baseNames() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(qs(fileBaseName(path.toStdString())), name);
  }

  void blobSources() {
    // src goes when its text starts with blob:, so cache:blob:x stays. A src that is no text, or a
    // value that is no map, comes back unchanged.
    QCOMPARE(S(withoutBlobSource(J(R"({"id":"a","src":"blob:x","path":"p"})"))), QString(R"({"id":"a","path":"p"})"));
    QCOMPARE(S(withoutBlobSource(J(R"({"id":"a","src":"cache:blob:x"})"))),
             QString(R"({"id":"a","src":"cache:blob:x"})"));
    QCOMPARE(S(withoutBlobSource(J(R"({"id":"a","src":5})"))), QString(R"({"id":"a","src":5})"));
    QCOMPARE(S(withoutBlobSource(J("7"))), QString("7"));
  }

  void jsStrings() {
    // Follows JavaScript's String(): null in a list is an empty place, and inner lists lose their
    // brackets, so [2,[3,true]] adds 2,3,true. NaN keeps its name here, where stringify writes
    // null.
    QCOMPARE(jsString(J("[1,null,[2,[3,true]],{}]")), std::string("1,,2,3,true,[object Object]"));
    QCOMPARE(jsString(Json(1e21)), std::string("1e+21"));
    QCOMPARE(jsString(Json(std::nan(""))), std::string("NaN"));
  }

  // The seeds are compared with literal texts, so a changed word, field or order needs the same
  // change here. Those that have a repair must also pass through it unchanged, or fresh data would
  // differ after its first repair.
  void seedsAreExactAndRepaired() {
    Json todos = seedTodos();
    QCOMPARE(S(todos[0]),
             QString(R"({"id":1,"title":"整理今天最重要的三件事","description":"先完成重要且真正推动进度的事情",)"
                     R"("priority":"high","planDate":"2025-03-01","time":"10:30","status":"action",)"
                     R"("followUpSent":false,"reminderSent":false,"completed":false})"));
    QCOMPARE(S(repairTodos(todos)), S(todos));

    Json notes = seedNotes();
    QCOMPARE(notes.size(), size_t(3));
    QCOMPARE(
        qs(notes[0]["content"]),
        QString(
            "知识不是收集，而是建立连接。\n\n今天准备重新整理 [[项目构想]]，并把可以执行的部分拆进 [[本周计划]]。\n\n"
            "## 原则\n\n- 记录真正会再次使用的信息\n- 每篇笔记只表达一个主要观点\n- 用链接代替重复复制"));
    // The raw string keeps \n as two characters, as JSON text writes a line break; the check of
    // the first note compares decoded text and needs real ones.
    QCOMPARE(S(notes[2]),
             QString(R"({"id":3,"title":"本周计划","folder":"计划","content":"## 本周重点\n\n1. 明确核心需求\n)"
                     R"(2. 完成交互原型\n3. 建立本地数据层\n\n来自 [[个人知识系统]]","updated":"昨天"})"));
    QCOMPARE(qs(notes[1]["updated"]), QString("12 分钟前"));

    // updatedAt is a UTC instant and reads 28 February, while the planDate of the seeded to-do is
    // a local date and reads 1 March.
    QCOMPARE(
        S(seedBoards()),
        QString(
            R"([{"id":"board-default","title":"想法草稿 01","elements":[],"updatedAt":"2025-02-28T16:30:00.123Z"}])"));

    Json flows = seedWorkflows();
    QCOMPARE(S(repairWorkflows(flows)), S(flows));
    const Json& flow = flows[0];
    QCOMPARE(flow["nodes"].size(), size_t(5));
    QCOMPARE(S(flow["nodes"][2]),
             QString(R"({"id":"decision","type":"判断","title":"值得现在做吗？","note":"成本与价值","x":51,"y":46})"));
    // isDefault is written when it is set and left out otherwise: edge-4 has no such field, edge-5
    // has it as true.
    QCOMPARE(S(flow["edges"][3]), QString(R"({"id":"edge-4","source":"decision","target":"end"})"));
    QCOMPARE(S(flow["edges"][4]), QString(R"({"id":"edge-5","source":"action","target":"end","isDefault":true})"));
    QCOMPARE(qs(flow["updatedAt"]), QString("2025-02-28T16:30:00.123Z"));

    QCOMPARE(S(focusDefaults()),
             QString(R"({"mode":"focus","transitionMode":"manual","awaitingTransition":false,)"
                     R"("running":false,"remaining":1500,"endAt":null,"completedSessions":0,"focusMinutes":0})"));
    QCOMPARE(S(repairFocus(focusDefaults())), S(focusDefaults()));
    // Carries two counters into the defaults, sessions first and minutes second. Each has to be a
    // number: null and the text "300" below leave the defaults as they are.
    Json legacy = seedFocus(Json(12), Json(300));
    QCOMPARE(S(legacy["completedSessions"]), QString("12"));
    QCOMPARE(S(legacy["focusMinutes"]), QString("300"));
    QCOMPARE(S(seedFocus(Json(), Json("300"))), S(focusDefaults()));

    QCOMPARE(S(repairSettings(settingsDefaults())), S(settingsDefaults()));
    QCOMPARE(
        S(settingsDefaults()),
        QString(R"({"notifications":true,"reminderSound":true,"trayWhenActive":true,"rememberFloating":true,)"
                R"("showOnboarding":true,"displayName":"Lunobe","textSize":"comfortable","liveWeather":false,)"
                R"("weatherLocation":null,"companionEnabled":false,"companionName":"小栖","assistantName":"贾维斯"})"));
  }

  // Areas are collected before the other keys, so the first 13 positions in keys match the order
  // of fields: 7 is tracks and 8 is musicPlaylists. Inserting or moving an area shifts them.
  void areaTable() {
    QStringList fields, keys;
    for (const StoredArea& a : areas()) {
      fields << a.field;
      keys << a.key;
    }
    for (const StoredArea& a : otherStoredKeys()) {
      QVERIFY2(!a.field, a.key);  // only the areas are in the snapshot
      keys << a.key;
    }
    QCOMPARE(fields.join(','), QString("themeMode,themeStyle,todos,diaries,notes,boards,workflows,tracks,"
                                       "musicPlaylists,activePlaylistId,musicPlayMode,focus,settings"));
    QCOMPARE(keys[7], QString("lunobe-tracks-v2"));
    QCOMPARE(keys[8], QString("lunobe-music-playlists-v1"));
    // A set drops repeats, so equal sizes mean that no key is listed twice; two areas with one key
    // would overwrite each other.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    // 13 areas and 15 other keys. Adding a stored key means raising this total.
    QCOMPARE(keys.size(), 28);
  }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
