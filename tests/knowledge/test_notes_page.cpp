// The notes page's model: the tree and its search and folders, the open
// note, the link query and suggestions, the toolbar's wrap, the dialogs,
// reading mode, export, and following changes made elsewhere. Every list is
// watched by QAbstractItemModelTester while it changes.
#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "knowledge_fixture.h"
#include "markdown.h"
#include "markdown_view.h"
#include "shutdown.h"

using namespace lunobe;
using namespace lunobe::knowledge;
using namespace lunobe::test;

namespace {

// The tree as text: "# folder" for a heading ("+" when collapsed), "  title"
// for a note ("* title" for the open one).
QStringList treeText(const NotesPage& p) {
  QStringList out;
  for (const TreeRow& r : p.treeRows().rows())
    out << (r.heading ? QStringLiteral("%1 %2").arg(r.collapsed ? "+" : "#", r.folder)
                      : QStringLiteral("%1 %2").arg(r.current ? "*" : " ", r.title));
  return out;
}

QStringList titles(const RowListModel<NoteChip>& m) {
  QStringList out;
  for (const NoteChip& c : m.rows()) out << c.title;
  return out;
}

struct Watched {
  QAbstractItemModelTester tree, outgoing, backlinks, suggestions, reader;
  explicit Watched(NotesPage* p)
      : tree(p->tree(), QAbstractItemModelTester::FailureReportingMode::QtTest),
        outgoing(p->outgoing(), QAbstractItemModelTester::FailureReportingMode::QtTest),
        backlinks(p->backlinks(), QAbstractItemModelTester::FailureReportingMode::QtTest),
        suggestions(p->suggestions(), QAbstractItemModelTester::FailureReportingMode::QtTest),
        reader(p->reader(), QAbstractItemModelTester::FailureReportingMode::QtTest) {}
};

}  // namespace

class TestNotesPage : public QObject {
  Q_OBJECT

 private slots:
  void seedTreeAndRelations() {
    KnowledgeFixture f;
    NotesPage* p = f.notes();
    Watched w(p);
    p->open();
    QCOMPARE(treeText(*p), (QStringList{"# 思考", "* 个人知识系统", "# 项目", "  项目构想", "# 计划", "  本周计划"}));
    QCOMPARE(p->title(), QStringLiteral("个人知识系统"));
    QCOMPARE(p->folder(), QStringLiteral("思考"));
    QCOMPARE(p->folders(), (QStringList{"思考", "项目", "计划"}));
    QCOMPARE(p->graphButtonCount(), QStringLiteral("3 个节点"));
    QCOMPARE(titles(p->outgoingRows()), (QStringList{"项目构想", "本周计划"}));
    QCOMPARE(titles(p->backlinkRows()), (QStringList{"项目构想", "本周计划"}));
    // Selecting a note from the tree keeps the reading mode.
    p->setReadingMode(true);
    p->selectRow(1);
    QVERIFY(p->readingMode());
    QCOMPARE(treeText(*p)[3], QStringLiteral("* 项目构想"));
    QCOMPARE(titles(p->outgoingRows()), QStringList{"个人知识系统"});
    QCOMPARE(titles(p->backlinkRows()), QStringList{"个人知识系统"});
    JCOMPARE(f.root->persisted("lunobe-selected-note")->value(), Json(2));
  }

  // Search treats title and content as one run; headings always stay; a
  // collapsed folder hides its notes during a search too.
  void searchAndCollapse_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("collapsed");
    QTest::addColumn<QStringList>("tree");
    QTest::newRow("all") << "" << QStringList{}
                         << QStringList{"# 思考", "* 个人知识系统", "# 项目", "  项目构想", "# 计划", "  本周计划"};
    QTest::newRow("title end and content start")
        << "统知" << QStringList{} << QStringList{"# 思考", "* 个人知识系统", "# 项目", "# 计划"};
    QTest::newRow("content, any case") << "本周重点" << QStringList{}
                                       << QStringList{"# 思考", "# 项目", "# 计划", "  本周计划"};
    QTest::newRow("nothing matches") << "不存在的词" << QStringList{} << QStringList{"# 思考", "# 项目", "# 计划"};
    QTest::newRow("collapsed while searching")
        << "个人知识系统" << QStringList{"项目"}
        << QStringList{"# 思考", "* 个人知识系统", "+ 项目", "# 计划", "  本周计划"};
  }
  void searchAndCollapse() {
    QFETCH(QString, search);
    QFETCH(QStringList, collapsed);
    QFETCH(QStringList, tree);
    KnowledgeFixture f;
    NotesPage* p = f.notes();
    Watched w(p);
    p->open();
    for (const QString& c : collapsed) p->toggleFolder(c);
    p->setSearchText(search);
    QCOMPARE(treeText(*p), tree);
    // Leaving and showing the page again forgets search and collapse.
    p->close();
    p->open();
    QCOMPARE(treeText(*p), (QStringList{"# 思考", "* 个人知识系统", "# 项目", "  项目构想", "# 计划", "  本周计划"}));
  }

  // The tree's rows change by row, matched by place or by key: what a view
  // rebuilds from the signals alone (reading the rows they name when they
  // name them) is the new list, and rows that stay are never removed.
  void treeChangesByRow_data() {
    QTest::addColumn<QStringList>("from");  // a row per letter; "x!" is x with a changed title
    QTest::addColumn<QStringList>("to");
    QTest::addColumn<bool>("inOrder");
    QTest::addColumn<int>("removed");  // rows removed in all
    const QStringList all{"a", "b", "c", "d", "e", "f", "g", "h"};
    for (bool inOrder : {true, false}) {
      const char* how = inOrder ? "by place, " : "by key, ";
      auto row = [&](const char* name) -> QTestData& { return QTest::newRow((QByteArray(how) + name).constData()); };
      row("narrowed in runs") << all << QStringList{"b", "c", "f", "h"} << inOrder << 4;
      row("widened in runs") << QStringList{"b", "c", "f", "h"} << all << inOrder << 0;
      row("both, with changes") << QStringList{"a", "b", "d", "e", "g"} << QStringList{"a!", "c", "d", "f", "g!", "h"}
                                << inOrder << 2;
      row("all go") << all << QStringList{} << inOrder << 8;
      row("all come") << QStringList{} << all << inOrder << 0;
      row("none left alike") << QStringList{"a", "c"} << QStringList{"b", "d"} << inOrder << 2;
    }
    // Only a match by key follows a row that moved; it moves alone.
    QTest::newRow("by key, one moved to the end")
        << all << QStringList{"a", "c", "d", "e", "f", "g", "h", "b"} << false << 1;
  }
  void treeChangesByRow() {
    QFETCH(QStringList, from);
    QFETCH(QStringList, to);
    QFETCH(bool, inOrder);
    QFETCH(int, removed);
    auto rowsOf = [](const QStringList& names) {
      std::vector<TreeRow> rows;
      for (const QString& n : names) {
        TreeRow r;
        r.noteKey = n.left(1);
        r.title = n;
        r.order = n.at(0).unicode();
        rows.push_back(r);
      }
      return rows;
    };
    NoteTreeModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.setRows(rowsOf(from));
    QStringList mirror = from;
    int gone = 0;
    auto title = [&](int r) { return m.data(m.index(r), Qt::UserRole + 3).toString(); };
    connect(&m, &QAbstractItemModel::rowsInserted, &m, [&](const QModelIndex&, int first, int last) {
      for (int r = first; r <= last; ++r) mirror.insert(r, title(r));
    });
    connect(&m, &QAbstractItemModel::rowsRemoved, &m, [&](const QModelIndex&, int first, int last) {
      mirror.remove(first, last - first + 1);
      gone += last - first + 1;
    });
    connect(&m, &QAbstractItemModel::dataChanged, &m, [&](const QModelIndex& a, const QModelIndex& b) {
      for (int r = a.row(); r <= b.row(); ++r) mirror[r] = title(r);
    });
    QSignalSpy resets(&m, &QAbstractItemModel::modelReset);
    if (inOrder)
      m.setRowsInOrder(rowsOf(to));
    else
      m.setRows(rowsOf(to));
    QCOMPARE(mirror, to);
    QCOMPARE(m.count(), int(to.size()));
    QCOMPARE(gone, removed);
    QCOMPARE(resets.count(), 0);
  }

  // The store's copy of the list is made off the UI thread: it arrives on
  // its own, edits in a row end with the last, a list written elsewhere
  // after an edit wins over it (as a later write would), and the quit hooks
  // and the page's end write a copy still on its way.
  void storeCopies() {
    KnowledgeFixture f;
    NotesPage* p = f.notes();
    p->open();
    auto stored = [&] { return f.root->area(Notes)->value(); };
    p->renameNote(QStringLiteral("甲"));
    p->renameNote(QStringLiteral("甲乙"));
    QTRY_COMPARE(noteText(stored()[0], "title"), std::string("甲乙"));
    QCOMPARE(noteText(stored()[0], "updated"), std::string("刚刚"));

    Json theirs = stored();
    theirs[1]["content"] = "theirs";
    p->setContent(QStringLiteral("ours"));
    f.store.write("lunobe-notes-v2", theirs, &f.store);
    p->flush();
    settle();
    JCOMPARE(stored(), theirs);
    QCOMPARE(p->content(), QString::fromStdString(noteText(theirs[0], "content")));

    p->setContent(QStringLiteral("before quitting"));
    runQuitHooks(QDeadlineTimer(2000));
    QCOMPARE(noteText(stored()[0], "content"), std::string("before quitting"));

    p->setContent(QStringLiteral("at the end"));
    f.root.reset();
    QCOMPARE(noteText((*f.store.value("lunobe-notes-v2"))[0], "content"), std::string("at the end"));
  }

  // The link query and its suggestions, and choosing one.
  void linkQueryAndSuggestions_data() {
    QTest::addColumn<QString>("text");       // "|" marks the caret
    QTest::addColumn<QStringList>("shown");  // no list: not shown
    QTest::addColumn<QString>("choose");
    QTest::addColumn<QString>("after");  // "|" marks the caret afterwards
    QTest::newRow("just opened") << "参见 [[|" << QStringList{"项目构想", "本周计划"} << "本周计划"
                                 << "参见 [[本周计划]]|";
    QTest::newRow("narrowed, any case") << "x [[项|" << QStringList{"项目构想"} << "项目构想"
                                        << "x [[项目构想]]|";
    QTest::newRow("text after the caret stays") << "[[本|后文" << QStringList{"本周计划"} << "本周计划"
                                                << "[[本周计划]]|后文";
    QTest::newRow("closed by a bracket") << "[[项]|" << QStringList{} << ""
                                         << "";
    QTest::newRow("ended by a line break") << "[[项\n|" << QStringList{} << ""
                                           << "";
    QTest::newRow("matching nothing") << "[[zz|" << QStringList{} << ""
                                      << "";
    QTest::newRow("not the open note") << "[[个人|" << QStringList{} << ""
                                       << "";
  }
  void linkQueryAndSuggestions() {
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    QFETCH(QString, choose);
    QFETCH(QString, after);
    KnowledgeFixture f;
    NotesPage* p = f.notes();
    Watched w(p);
    p->open();
    const int caret = static_cast<int>(text.indexOf(u'|'));
    p->setContent(QString(text).remove(u'|'));
    p->trackCaret(caret);
    QCOMPARE(p->suggestionsShown(), !shown.isEmpty());
    QCOMPARE(titles(p->suggestionRows()), shown);
    if (choose.isEmpty()) return;
    QSignalSpy select(p, &NotesPage::editorSelect);
    QSignalSpy reload(p, &NotesPage::editorReload);
    p->chooseSuggestion(choose, caret, caret);
    const int at = static_cast<int>(after.indexOf(u'|'));
    QCOMPARE(p->content(), QString(after).remove(u'|'));
    QCOMPARE(select.count(), 1);
    QCOMPARE(select[0][0].toInt(), at);
    QCOMPARE(select[0][1].toInt(), at);
    QVERIFY(reload.count() >= 1);
    QVERIFY(!p->suggestionsShown());
    // Reading mode shows no suggestions.
    p->setContent(QStringLiteral("[["));
    p->trackCaret(2);
    QVERIFY(p->suggestionsShown());
    p->setReadingMode(true);
    QVERIFY(!p->suggestionsShown());
  }

  // The toolbar's wrap keeps the selected text selected, shifted by the
  // prefix; nothing happens in reading mode.
  void toolbarWrap_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");  // [ and ] mark the selection
    QTest::addColumn<QString>("after");
    QTest::newRow("bold") << "bold"
                          << "a[bc]d"
                          << "a**[bc]**d";
    QTest::newRow("italic, caret only") << "italic"
                                        << "ab[]"
                                        << "ab*[]*";
    QTest::newRow("strike") << "strike"
                            << "[x]"
                            << "~~[x]~~";
    QTest::newRow("list inside a line") << "list"
                                        << "ab[c]"
                                        << "ab- [c]";
    QTest::newRow("code") << "code"
                          << "[f()]"
                          << "`[f()]`";
  }
  void toolbarWrap() {
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(QString, after);
    KnowledgeFixture f;
    NotesPage* p = f.notes();
    p->open();
    const int s = static_cast<int>(text.indexOf(u'[')), e = static_cast<int>(text.indexOf(u']')) - 1;
    p->setContent(QString(text).remove(u'[').remove(u']'));
    QSignalSpy select(p, &NotesPage::editorSelect);
    p->format(button, s, e);
    QCOMPARE(p->content(), QString(after).remove(u'[').remove(u']'));
    QCOMPARE(select.count(), 1);
    QCOMPARE(select[0][0].toInt(), static_cast<int>(after.indexOf(u'[')));
    QCOMPARE(select[0][1].toInt(), static_cast<int>(after.indexOf(u']')) - 1);
    p->setReadingMode(true);
    const QString before = p->content();
    p->format(button, 0, 0);
    QCOMPARE(p->content(), before);
  }

  void linkDialog() {
    KnowledgeFixture f;
    NotesPage* p = f.notes();
    p->open();
    p->setContent(QStringLiteral("ab"));
    p->openLinkDialog(1, 2);
    QCOMPARE(p->dialogTitle(), QStringLiteral("链接另一篇笔记"));
    QCOMPARE(p->dialogConfirmLabel(), QStringLiteral("插入链接"));
    const QVariantMap field = p->dialogFields().value(0).toMap();
    QCOMPARE(field.value("type").toString(), QStringLiteral("select"));
    QCOMPARE(field.value("value").toString(), QStringLiteral("项目构想"));
    const QVariantList options = field.value("options").toList();
    QCOMPARE(options.size(), 2);
    QCOMPARE(options[1].toMap().value("label").toString(), QStringLiteral("本周计划 · 计划"));
    QVERIFY(p->submitDialog({{"title", "本周计划"}}));
    QCOMPARE(p->content(), QStringLiteral("a[[本周计划b]] "));
    QCOMPARE(p->dialog(), QString());
    // An empty choice closes the dialog and changes nothing.
    p->openLinkDialog(0, 0);
    QVERIFY(p->submitDialog({{"title", ""}}));
    QCOMPARE(p->content(), QStringLiteral("a[[本周计划b]] "));
  }

  // The folder dialogs: blank names keep the dialog open; a new folder comes
  // with its first note; renaming onto another folder merges; "未分类" cannot
  // be removed by removing it.
  void folderDialogs() {
    KnowledgeFixture f;
    NotesPage* p = f.notes();
    Watched w(p);
    p->open();
    p->openNewFolder();
    QCOMPARE(p->dialogTitle(), QStringLiteral("新建笔记文件夹"));
    QCOMPARE(p->dialogConfirmLabel(), QStringLiteral("创建并写笔记"));
    QVERIFY(!p->submitDialog({{"name", " \u3000 "}}));
    QCOMPARE(p->dialog(), QStringLiteral("newFolder"));
    QCOMPARE(p->noteCount(), 3);
    p->setReadingMode(true);
    QVERIFY(p->submitDialog({{"name", "  灵感 "}}));
    QCOMPARE(p->dialog(), QString());
    QCOMPARE(p->noteCount(), 4);
    QCOMPARE(p->title(), QStringLiteral("无标题笔记"));
    QCOMPARE(p->folder(), QStringLiteral("灵感"));
    QVERIFY(!p->readingMode());
    JCOMPARE(f.storedNotes().back()["id"], Json(f.clock.nowMs()));

    p->openRenameFolder(QStringLiteral("灵感"));
    QCOMPARE(p->dialogFields().value(0).toMap().value("value").toString(), QStringLiteral("灵感"));
    QVERIFY(p->submitDialog({{"name", "项目"}}));
    QCOMPARE(p->folders(), (QStringList{"思考", "项目", "计划"}));
    QCOMPARE(treeText(*p),
             (QStringList{"# 思考", "  个人知识系统", "# 项目", "  项目构想", "* 无标题笔记", "# 计划", "  本周计划"}));

    p->openRemoveFolder(QStringLiteral("未分类"));
    QCOMPARE(p->dialogTitle(), QStringLiteral("移除文件夹“未分类”？"));
    QVERIFY(p->submitDialog({}));
    QCOMPARE(p->folders(), (QStringList{"思考", "项目", "计划"}));
    p->openRemoveFolder(QStringLiteral("思考"));
    QCOMPARE(p->dialogDescription(), QStringLiteral("文件夹中的笔记不会删除，会统一移动到“未分类”。"));
    QVERIFY(p->submitDialog({}));
    QCOMPARE(p->folders(), (QStringList{"未分类", "项目", "计划"}));
    QCOMPARE(p->noteCount(), 4);
  }

  // Deleting selects the first remaining note; the last one leaves the empty
  // state, whose button makes a note in "未分类".
  void deleteAndEmptyState() {
    const Json two = J(R"([{"id":5,"title":"甲","folder":"A","content":"","updated":"x"},
                          {"id":6,"title":"乙","folder":"B","content":"","updated":"x"}])");
    KnowledgeFixture f(&two);
    NotesPage* p = f.notes();
    Watched w(p);
    p->open();
    p->selectRow(1);
    p->openDeleteNote();
    QCOMPARE(p->dialogTitle(), QStringLiteral("删除笔记“乙”？"));
    QVERIFY(p->submitDialog({}));
    QCOMPARE(p->title(), QStringLiteral("甲"));
    p->openDeleteNote();
    QVERIFY(p->submitDialog({}));
    QVERIFY(!p->hasNote());
    QCOMPARE(p->noteCount(), 0);
    QCOMPARE(p->treeRows().count(), 0);
    p->createNote();
    QVERIFY(p->hasNote());
    QCOMPARE(p->folder(), QStringLiteral("未分类"));
    QCOMPARE(p->title(), QStringLiteral("无标题笔记"));
    QCOMPARE(p->updated(), QStringLiteral("刚刚"));
  }

  // Two notes made in the same millisecond get different ids, and each is
  // selected in turn.
  void createTwiceInOneMillisecond() {
    KnowledgeFixture f;
    NotesPage* p = f.notes();
    p->open();
    p->createNote();
    p->createNote();
    const Json& notes = f.storedNotes();
    QCOMPARE(notes.size(), size_t(5));
    QVERIFY(notes[3]["id"] != notes[4]["id"]);
    JCOMPARE(f.root->persisted("lunobe-selected-note")->value(), notes[4]["id"]);
  }

  // Renaming rewrites the links in the other notes on each keystroke; the
  // backlinks follow the new title.
  void renameFollowsLinks() {
    KnowledgeFixture f;
    NotesPage* p = f.notes();
    Watched w(p);
    p->open();
    p->selectRow(1);
    for (const char* step : {"项目构", "", "新项目"}) p->renameNote(QString::fromUtf8(step));
    QCOMPARE(noteText(f.storedNotes()[0], "content").find("[[新项目]]") != std::string::npos, true);
    QCOMPARE(noteText(f.storedNotes()[1], "title"), std::string("新项目"));
    QCOMPARE(titles(p->backlinkRows()), QStringList{"个人知识系统"});
    QCOMPARE(treeText(*p)[3], QStringLiteral("* 新项目"));
  }

  // openLink opens an existing note in reading mode; a missing one does
  // nothing. A wiki link pressed in the reader does the same.
  void openLink() {
    KnowledgeFixture f;
    NotesPage* p = f.notes();
    p->open();
    p->openLink(QStringLiteral("没有这篇"));
    QCOMPARE(p->title(), QStringLiteral("个人知识系统"));
    QVERIFY(!p->readingMode());
    p->openLink(QStringLiteral("本周计划"));
    QCOMPARE(p->title(), QStringLiteral("本周计划"));
    QVERIFY(p->readingMode());
    QVERIFY(p->reader()->count() > 0);
    p->reader()->activate(QStringLiteral("个人知识系统"));
    QCOMPARE(p->title(), QStringLiteral("个人知识系统"));
    QVERIFY(p->readingMode());
  }

  // A long note is read in two parts; the rows are those of the whole text
  // read at once, wherever the cut falls (a CRLF at the cut, a long line
  // across it, a surrogate pair in a long line).
  void longNoteReadInParts_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("CRLF lines") << QStringLiteral("- 项 [[链接]] **粗**\r\n");
    QTest::newRow("a long line") << QString(QStringLiteral("文字`代码`")).repeated(700) + QStringLiteral("\n");
    QTest::newRow("pairs in a long line") << QString::fromUtf8("😀a").repeated(1500) + QStringLiteral("\n> q\n");
  }
  void longNoteReadInParts() {
    QFETCH(QString, line);
    QString text;
    while (text.size() < 3 * MarkdownModel::kFirstChars) text += line;
    MarkdownModel parts, whole;
    QAbstractItemModelTester t(&parts, QAbstractItemModelTester::FailureReportingMode::QtTest);
    parts.setContent(text);
    QVERIFY(parts.reading());
    parts.waitForRows();
    // The same rows as reading the text with no cut.
    const MarkdownDocument doc = readMarkdown(text);
    int rows = 0;
    QStringList wholeText;
    for (const Block& b : doc.blocks) {
      QString s = b.kind == BlockKind::Bullet ? QString::fromUtf16(kBulletMarker) : QString();
      for (const Piece* p = doc.begin(b); p != doc.end(b); ++p) s += doc.pieceText(*p);
      wholeText << s;
    }
    QStringList partText;
    QString block;
    for (int r = 0; r < parts.count(); ++r) {
      block += parts.rowText(r);
      if (parts.row(r).last) {
        partText << block;
        block.clear();
        ++rows;
      }
    }
    QCOMPARE(rows, static_cast<int>(doc.blocks.size()));
    QCOMPARE(partText, wholeText);
  }

  // Export writes the text into the downloads folder under a safe name, and
  // the page says where.
  void exportSaysWhere() {
    QTemporaryDir home;
    qputenv("LUNOBE_HOME", home.path().toUtf8());
    const Json one = J(R"([{"id":1,"title":"a/b:c?","folder":"A","content":"正文 [[x]]","updated":"x"}])");
    KnowledgeFixture f(&one);
    NotesPage* p = f.notes();
    p->open();
    const QString path = p->exportMarkdown();
    qunsetenv("LUNOBE_HOME");
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("a-b-c-.md"));
    QVERIFY(path.startsWith(QDir(home.path()).filePath("Downloads")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("正文 [[x]]"));
    QVERIFY(p->exportNotice().contains(QDir::toNativeSeparators(path)));
  }

  // A list written by another window replaces the page's; the open note is
  // found again by id and the view state stays.
  void followsChangesMadeElsewhere() {
    KnowledgeFixture f;
    NotesPage* p = f.notes();
    Watched w(p);
    p->open();
    p->selectRow(2);
    p->setReadingMode(true);
    p->setSearchText(QStringLiteral("计划"));
    QSignalSpy reload(p, &NotesPage::editorReload);
    Json notes = f.storedNotes();
    notes[2]["content"] = "别处改过 **这里**";
    std::swap(notes[0], notes[2]);
    f.writeFromElsewhere("lunobe-notes-v2", notes);
    QCOMPARE(p->title(), QStringLiteral("本周计划"));
    QCOMPARE(p->content(), QStringLiteral("别处改过 **这里**"));
    QVERIFY(p->readingMode());
    QCOMPARE(p->searchText(), QStringLiteral("计划"));
    QVERIFY(reload.count() >= 1);
    QCOMPARE(p->reader()->count(), 1);
  }
};

QTEST_MAIN(TestNotesPage)
#include "test_notes_page.moc"
