// The floating to-do card's rules and its model: list order and texts, the
// detail facts, the layout limits by window height, the stored size and
// opacity, and the card as a remote control of the main window's to-dos.
#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

#include "floating_rules.h"
#include "floating_widget.h"
#include "tasks_fixture.h"
#include "todo_rules.h"

using namespace lunobe;
using namespace lunobe::tasks;
using namespace lunobe::test;

namespace {

// A host that records the window operations of the card.
class WindowHost : public FakeHost {
 public:
  // One entry per size request, tagged with the window's name, so a test can tell which window was
  // to be resized and how often.
  std::vector<std::pair<QString, QSize>> sizes;
  int drags = 0;
  void setWindowSize(const QString& w, int width, int height) override { sizes.emplace_back(w, QSize(width, height)); }
  void startWindowDrag(const QString&) override { ++drags; }
};

// The main window and the floating window on one store, as the app runs them.
struct TwoWindows {
  // Declaration order matters here: the bridges take the host's address, and both roots are built
  // on the store, so store, host and bridges are declared first and outlive the roots.
  Store store;
  WindowHost host;
  HostBridge mainBridge{"main", &host};
  HostBridge floatingBridge{"floating", &host};
  std::unique_ptr<MainRoot> main;
  std::unique_ptr<MainRoot> floating;
  // Both roots share one store, so a change made in one has to travel through it to reach the
  // other. The last constructor argument is true for the floating root. The closing settle() comes
  // after both are attached, so a test starts with two finished windows.
  TwoWindows() {
    main = std::make_unique<MainRoot>(store, &mainBridge, false);
    attachTasks(main.get(), store);
    floating = std::make_unique<MainRoot>(store, &floatingBridge, true);
    attachTasks(floating.get(), store);
    settle();
  }
  // The roots go first, floating before main, while the bridges, the host and the store they were
  // given still exist.
  ~TwoWindows() {
    floating.reset();
    main.reset();
  }
  // The root keeps the widget; the pointer returned here is good only as long as this TwoWindows
  // lives.
  FloatingWidget* card() const { return floating->attachment<FloatingWidget>(); }
  FloatingWidget* inPage() const { return main->attachment<FloatingWidget>(); }
};

// Reads the titles back through the model by role name, row by row, so the result is what the card
// lists and not what the store holds.
QStringList titles(const FloatingTodoModel& m) {
  QStringList out;
  for (int i = 0; i < m.rowCount(); ++i) out << m.value(i, "title").toString();
  return out;
}

}  // namespace

// The clock stands at 2025-05-12 09:00 in zone8, so texts and completion times can be compared
// literally. The slots share nothing but this clock; each builds its own windows or fixture.
class TestFloating : public QObject {
  Q_OBJECT
  FixedClock clock_{at(2025, 5, 12, 9, 0), zone8()};
  // Declared after clock_, so it is destroyed first and does not outlast the clock it was given.
  std::unique_ptr<ScopedClock> scoped_;

 private slots:
  void initTestCase() { scoped_ = std::make_unique<ScopedClock>(clock_); }

  void order_data() {
    QTest::addColumn<QString>("todos");
    QTest::addColumn<QStringList>("expected");
    // c has no follow-up and leads. Then b (05-11 18:00), e (05-12 08:30) and a (05-12 09:00)
    // follow by time. d has the earliest date, 05-10, but is completed and so comes last.
    QTest::newRow("waiting without follow-up first, completed last")
        << R"([{"id":1,"title":"a","status":"action","planDate":"2025-05-12","time":"09:00"},
               {"id":2,"title":"b","status":"waiting","followUpAt":"2025-05-11T18:00"},
               {"id":3,"title":"c","status":"waiting"},
               {"id":4,"title":"d","status":"action","planDate":"2025-05-10","time":"08:00","completed":true},
               {"id":5,"title":"e","status":"action","planDate":"2025-05-12","time":"08:30"}])"
        << QStringList{"c", "b", "e", "a", "d"};
    // All three are completed, so only their keys decide: y waits without a follow-up and leads,
    // while x and z share 05-12 10:00 and stay in list order.
    QTest::newRow("completed ordered by their own keys, equal keys keep their order")
        << R"([{"id":1,"title":"x","status":"action","planDate":"2025-05-12","time":"10:00","completed":true},
               {"id":2,"title":"y","status":"waiting","completed":true},
               {"id":3,"title":"z","status":"action","planDate":"2025-05-12","time":"10:00","completed":true}])"
        << QStringList{"y", "x", "z"};
    // An object in place of the array gives an empty order, not an error.
    QTest::newRow("not a list") << R"({"id":1})" << QStringList{};
  }
  void order() {
    QFETCH(QString, todos);
    QFETCH(QStringList, expected);
    const Json list = J(todos.toUtf8().constData());
    QStringList got;
    // floatingOrder returns indexes into the list, not to-dos, so each one is looked up in the
    // same unchanged list.
    for (size_t i : floatingOrder(list)) got << qs(list[i]["title"]);
    QCOMPARE(got, expected);
  }

  // The order kept up to date through edits is the order sorted anew: many
  // equal keys, runs removed and inserted anywhere. Through the card, a
  // list edited from the main window shows in that order.
  void orderKeptThroughEdits() {
    // The fixed seed makes every run draw the same edits, so a failure can be repeated.
    QRandomGenerator random(7);
    struct Item {
      bool completed;
      std::string key;
    };
    // Twelve keys times two completion states give 24 combinations for 300 items, so ties are
    // certain and their relative order is really tested.
    auto item = [&] { return Item{random.bounded(3) == 0, "k" + std::to_string(random.bounded(12))}; };
    std::vector<Item> items(300);
    for (Item& i : items) i = item();
    // Both lambdas look into items by reference, so they answer for the list as it is at the time
    // of the call, edits included.
    auto completed = [&](size_t i) { return items[i].completed; };
    auto key = [&](size_t i) -> const std::string& { return items[i].key; };
    std::vector<size_t> order = floatingOrderBy(items.size(), completed, key);
    for (int edit = 0; edit < 400; ++edit) {
      // from may equal the size, which makes the edit a pure append. The removed run is cut to
      // what is left: with 300 items and from at 299, at most one goes.
      const size_t from = random.bounded(int(items.size()) + 1);
      const size_t removed = std::min<size_t>(random.bounded(4), items.size() - from), added = random.bounded(4);
      items.erase(items.begin() + ptrdiff_t(from), items.begin() + ptrdiff_t(from + removed));
      for (size_t n = 0; n < added; ++n) items.insert(items.begin() + ptrdiff_t(from + n), item());
      // Called after items has changed, while order still holds the indexes from before the edit.
      // The next line compares indexes, not keys, so two tied items in swapped places fail as
      // well.
      floatingReorder(order, from, removed, added, completed, key);
      QCOMPARE(order, floatingOrderBy(items.size(), completed, key));
    }

    TwoWindows w;
    FloatingWidget* card = w.card();
    // Checks the model's signals against its rows on every change and reports through QtTest. It
    // wants a non-const pointer, hence the cast, and being declared after the windows it is gone
    // before the model.
    QAbstractItemModelTester tester(const_cast<FloatingTodoModel*>(&card->todoModel()),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    card->setActive(true);
    // The expected order is computed from the main window's list but compared with the floating
    // card's rows, so a match also shows that the edit arrived there.
    auto shownInOrder = [&] {
      const Json list = w.main->area(Todos)->value();
      QStringList expected;
      for (size_t i : floatingOrder(list)) expected << qs(list[i]["title"]);
      return titles(card->todoModel()) == expected;
    };
    for (int edit = 0; edit < 40; ++edit) {
      w.main->area(Todos)->update([&](const Json& list) {
        Json out = list;
        // at can be one past the end: an insertion then appends, and the other two cases leave the
        // list as it is.
        const size_t at = random.bounded(int(out.size()) + 1);
        switch (random.bounded(3)) {
          case 0:  // a new one
            // Dates run from 05-10 to 05-13 at one fixed time, so new to-dos often tie with each
            // other. 1000 + edit keeps their ids distinct over the 40 edits.
            out.insert(out.begin() + ptrdiff_t(at), Json{{"id", 1000 + edit},
                                                         {"title", "新 " + std::to_string(edit)},
                                                         {"status", "action"},
                                                         {"planDate", "2025-05-1" + std::to_string(random.bounded(4))},
                                                         {"time", "09:00"}});
            break;
          case 1:  // one ticked or unticked
            if (at < out.size()) out[at]["completed"] = !truthyField(out[at], "completed");
            break;
          default:  // one gone
            // The last remaining to-do is kept, so the list does not run empty.
            if (at < out.size() && out.size() > 1) out.erase(out.begin() + ptrdiff_t(at));
        }
        return out;
      });
      settle();
      QVERIFY2(shownInOrder(), qPrintable(QString::number(edit)));
    }
  }

  void texts_data() {
    QTest::addColumn<QString>("todo");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QStringList>("facts");
    QTest::addColumn<QString>("completed");
    QTest::newRow("waiting with follow-up and who")
        << R"({"status":"waiting","followUpAt":"2025-05-12T18:00","waitingOn":"客户"})"
        << "跟进 05-12 · 18:00" << QStringList{"等待 客户反馈 · 2025-05-12 18:00 跟进"} << "尚未完成";
    QTest::newRow("waiting with follow-up only")
        << R"({"status":"waiting","followUpAt":"2025-05-12T18:00"})"
        << "跟进 05-12 · 18:00" << QStringList{"等待反馈 · 2025-05-12 18:00 跟进"} << "尚未完成";
    QTest::newRow("waiting without follow-up")
        << R"({"status":"waiting"})"
        << "待设跟进时间" << QStringList{"等待反馈 · 未设跟进时间"} << "尚未完成";
    // completedAt is in UTC, so 01:05Z reads 09:05 in zone8. The reminder has no zone and keeps
    // its 17:30.
    QTest::newRow("action with reminder, completed")
        << R"({"status":"action","planDate":"2025-05-12","time":"18:00","reminder":"2025-05-12T17:30",
               "completed":true,"completedAt":"2025-05-12T01:05:00.000Z"})"
        << "05-12 · 18:00" << QStringList{"计划 2025-05-12 · 18:00", "提醒 5/12 17:30"} << "完成于 5/12 09:05";
  }
  void texts() {
    QFETCH(QString, todo);
    QFETCH(QString, time);
    QFETCH(QStringList, facts);
    QFETCH(QString, completed);
    const Json t = J(todo.toUtf8().constData());
    QCOMPARE(floatingTimeText(t), time);
    QCOMPARE(floatingDetailFacts(t), facts);
    QCOMPARE(floatingCompletedText(t), completed);
  }

  void layout_data() {
    QTest::addColumn<QString>("preset");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("inPage");
    // compact, music shown, list max, row height, detail min, detail top, detail max
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("standard 500") << "standard" << 500.0 << false << QList<int>{0, 1, 126, 40, 245, -1, -1};
    QTest::newRow("standard tall, capped") << "standard" << 1000.0 << false << QList<int>{0, 1, 405, 40, 245, -1, -1};
    QTest::newRow("standard just above 410") << "standard" << 411.0 << false << QList<int>{0, 1, 76, 40, 245, -1, -1};
    // One pixel below the previous row, music and footer go and the list gains room, from 76 to
    // 160. The detail panel now gets a top and a maximum, which end 10 above the window's bottom:
    // 45 + 355 = 400 of 410. The 240 row agrees with 45 + 185 = 230.
    QTest::newRow("410 hides the music") << "standard" << 410.0 << false << QList<int>{0, 0, 160, 40, 245, 45, 355};
    QTest::newRow("short window, list at least 58")
        << "expanded" << 240.0 << false << QList<int>{0, 0, 58, 48, 310, 45, 185};
    QTest::newRow("expanded 720") << "expanded" << 720.0 << false << QList<int>{0, 1, 338, 48, 310, -1, -1};
    QTest::newRow("expanded 450, at least 110")
        << "expanded" << 450.0 << false << QList<int>{0, 1, 110, 48, 310, -1, -1};
    QTest::newRow("190 is compact whatever the preset")
        << "standard" << 190.0 << false << QList<int>{1, 0, 132, 40, 245, -1, -1};
    QTest::newRow("compact preset in a tall window")
        << "compact" << 500.0 << false << QList<int>{1, 0, 132, 40, 245, -1, -1};
    // A floating window is compact at 190 already, yet the in-page card keeps its full layout at
    // 150: the window's height does not shrink it.
    QTest::newRow("in page keeps 132") << "standard" << 150.0 << true << QList<int>{0, 1, 132, 40, 245, -1, -1};
  }
  void layout() {
    QFETCH(QString, preset);
    QFETCH(double, height);
    QFETCH(bool, inPage);
    QFETCH(QList<int>, expected);
    const FloatingLayout l = floatingLayout(preset, height, inPage);
    // The flags turn into 0 or 1 to fit the list. Music and footer share one entry, so it is 1
    // only when both are shown.
    QCOMPARE((QList<int>{l.compact, l.music && l.footer, l.listMaxHeight, l.rowHeight, l.detailMinHeight, l.detailTop,
                         l.detailMaxHeight}),
             expected);
    if (l.compact) QVERIFY(!l.dayRow && !l.todos && !l.music && !l.footer);
  }

  void storedValues_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("opacity");
    QTest::addColumn<QString>("preset");
    QTest::newRow("defaults") << "null" << 74 << "standard";
    QTest::newRow("below range") << "12" << 35 << "standard";
    QTest::newRow("above range, rounded") << "100.4" << 100 << "standard";
    QTest::newRow("text") << R"("compact")" << 74 << "compact";
    QTest::newRow("unknown preset") << R"("huge")" << 74 << "standard";
  }
  void storedValues() {
    QFETCH(QString, stored);
    QFETCH(int, opacity);
    QFETCH(QString, preset);
    // Each stored value goes through both readers, so a text must give the default opacity of 74
    // and a number the standard preset.
    const Json v = J(stored.toUtf8().constData());
    QCOMPARE(floatingOpacity(v), opacity);
    QCOMPARE(QString::fromLatin1(floatingPreset(v).id), preset);
  }

  // Choosing a preset stores it, closes the popover and sizes only the
  // floating window; the layout follows the stored preset at the next start.
  void presetIsStoredAndApplied() {
    TwoWindows w;
    FloatingWidget* card = w.card();
    // The two popovers exclude each other: opening the opacity one closes this one. It is then
    // opened again so that choosePreset has something to close.
    card->toggleSizePopover();
    QVERIFY(card->sizeOpen());
    card->toggleOpacityPopover();
    QVERIFY(card->opacityOpen() && !card->sizeOpen());
    card->toggleSizePopover();
    card->choosePreset("compact");
    QVERIFY(!card->sizeOpen());
    QCOMPARE(w.host.sizes.size(), size_t(1));
    QCOMPARE(w.host.sizes[0].first, QString("floating"));
    QCOMPARE(w.host.sizes[0].second, QSize(340, 92));
    QVERIFY(card->compact());
    settle();
    JCOMPARE(*w.store.value("lunobe-floating-size-v1"), "compact");

    // The in-page card never resizes the main window.
    w.inPage()->choosePreset("expanded");
    // Still the single entry from the compact choice above.
    QCOMPARE(w.host.sizes.size(), size_t(1));

    // A new floating root lays itself out by the stored preset.
    HostBridge bridge("floating", &w.host);
    // The preset last chosen was "expanded", in the main window's card. There is no settle() in
    // between, so the new root has to find it in the shared store at once.
    MainRoot again(w.store, &bridge, true);
    attachTasks(&again, w.store);
    QCOMPARE(again.attachment<FloatingWidget>()->preset(), QString("expanded"));
  }

  void opacityIsStored() {
    TwoWindows w;
    // 20 is below the minimum, so the card shows 35 at once, and the raised value is stored, not
    // the requested one.
    w.card()->setOpacityPercent(20);
    QCOMPARE(w.card()->opacityPercent(), 35);
    QCOMPARE(w.card()->opacityText(), QString("透明度 35%"));
    settle();
    JCOMPARE(*w.store.value("lunobe-floating-opacity-v2"), 35);
  }

  // Ticking a to-do in the floating card completes it in the main window,
  // and the list shows it moved after the open ones, row by row.
  void remoteCompletion() {
    TwoWindows w;
    FloatingWidget* card = w.card();
    QAbstractItemModelTester tester(const_cast<FloatingTodoModel*>(&card->todoModel()),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    card->setActive(true);
    const auto& model = card->todoModel();
    QCOMPARE(titles(model), (QStringList{"整理今天最重要的三件事", "整理本周笔记", "晚间复盘"}));
    QCOMPARE(card->openCountText(), QString("3 未完成"));
    // The id is taken before ticking, because the to-do then moves from row 0 to row 2 and a row
    // number would point at another one.
    const double first = model.value(0, "todoId").toDouble();
    QCOMPARE(model.value(0, "checkName").toString(), QString("完成待办"));

    card->openDetail(first);
    QVERIFY(card->detailShown());
    QCOMPARE(card->detailActionLabel(), QString("标记为已完成"));
    card->toggleSelectedCompleted();
    settle();

    const Json* done = findTodo(w.main->area(Todos)->value(), first);
    QVERIFY(done && truthyField(*done, "completed"));
    // The fixed 09:00 in zone8, stored as UTC.
    QCOMPARE(qs((*done)["completedAt"]), QString("2025-05-12T01:00:00.000Z"));
    QCOMPARE(w.main->openTodoCount(), 2);
    QCOMPARE(titles(model), (QStringList{"整理本周笔记", "晚间复盘", "整理今天最重要的三件事"}));
    QCOMPARE(model.value(2, "checkName").toString(), QString("恢复待办"));
    QVERIFY(card->detailShown());  // the panel stays open
    QCOMPARE(card->detailActionLabel(), QString("恢复为未完成"));
    QCOMPARE(card->detailCompletedText(), QString("完成于 5/12 09:00"));

    // The main window removes it: the panel closes by itself.
    w.main->area(Todos)->update([first](const Json& list) {
      Json out = Json::array();
      for (const Json& t : list)
        if (!sameId(t, first)) out.push_back(t);
      return out;
    });
    settle();
    // The panel was open on the to-do just removed, and nothing here closed it.
    QVERIFY(!card->detailShown());
    QCOMPARE(model.rowCount(), 2);
  }

  // Closing hides the floating window through the host, and the in-page
  // card through the main root; only the floating window is dragged.
  void closeAndDrag() {
    TwoWindows w;
    w.card()->close();
    QCOMPARE(w.host.count("toggle_floating_window"), 1);
    JCOMPARE(w.host.calls.back().second, J(R"({"visible":false})"));
    w.card()->startDrag();
    w.inPage()->startDrag();
    // Both cards were asked to drag, but only one request may reach the host.
    QCOMPARE(w.host.drags, 1);

    MainFixture page(false, false);  // no host: the in-page card
    page.root->openFloatingWindow();
    QVERIFY(page.root->floatingFallbackShown());
    FloatingWidget* card = page.root->attachment<FloatingWidget>();
    card->setActive(true);
    // The popover, the collapsed list and the detail panel are all set off their defaults before
    // closing, so the last check can tell a reset from a state that never changed.
    card->toggleSizePopover();
    card->toggleList();
    card->openDetail(card->todoModel().value(0, "todoId").toDouble());
    card->close();
    QVERIFY(!page.root->floatingFallbackShown());
    card->setActive(false);

    // Shown again, the card starts afresh.
    page.root->openFloatingWindow();
    card->setActive(true);
    QVERIFY(!card->sizeOpen() && !card->opacityOpen() && card->listExpanded() && !card->detailShown());
  }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included at the
// end, after the class.
QTEST_MAIN(TestFloating)
#include "test_floating.moc"
