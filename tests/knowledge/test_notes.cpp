/*
 * Checks NotesBook and the free functions around links, searching, file names and text edits.
 * Tests of the book build it from JSON, apply edits by row number and read titles, contents and
 * backlinks back. Where kept data could go stale, the answer is compared with one worked out
 * afresh, by naiveBacklinks or by a second book. Rows are positions in the list, so deleting or
 * replacing notes changes what a row refers to, and the order of the edits inside a test matters.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "notes.h"
#include "platform.h"
#include "records.h"
#include "test_support.h"
#include "wiki_links.h"

using namespace lunobe;
using namespace lunobe::knowledge;

namespace {

// The default mark "昨天" differs from the "刚刚" that a rename sets, so a test can see which notes
// were marked as edited.
Json note(qint64 id, const std::string& title, const std::string& folder, const std::string& content,
          const std::string& updated = "昨天") {
  return Json{{"id", id}, {"title", title}, {"folder", folder}, {"content", content}, {"updated", updated}};
}

std::vector<std::string> titlesOf(const NotesBook& b, const std::vector<int>& rows) {
  std::vector<std::string> out;
  for (int r : rows) out.push_back(b.title(r));
  return out;
}

// What the rules say, by plain scans over the list, for checking the book's
// kept indexes against.
std::vector<int> naiveBacklinks(const Json& notes, int row) {
  std::vector<int> rows;
  // An empty title searches for "[[]]", so empty pairs count as backlinks of an untitled note,
  // though wikiLinkTitles does not report them as links.
  const std::string needle = "[[" + noteText(notes[row], "title") + "]]";
  for (int r = 0; r < static_cast<int>(notes.size()); ++r)
    if (r != row && noteText(notes[r], "content").find(needle) != std::string::npos) rows.push_back(r);
  return rows;
}

}  // namespace

class TestNotes : public QObject {
  Q_OBJECT

 private slots:
  void seedNotesLinkAndBacklink() {
    NotesBook b(seedNotes());
    QCOMPARE(b.outgoingLinks(0), (QStringList{"项目构想", "本周计划"}));
    QCOMPARE(titlesOf(b, b.backlinks(0)), (std::vector<std::string>{"项目构想", "本周计划"}));
    QCOMPARE(titlesOf(b, b.backlinks(1)), std::vector<std::string>{"个人知识系统"});
    QCOMPARE(b.folders(), (QStringList{"思考", "项目", "计划"}));
    QCOMPARE(b.firstRowWithTitle("本周计划"), 2);
    QCOMPARE(b.firstRowWithTitle("本周"), -1);
  }

  // Renaming runs on every keystroke: each step rewrites the links in the
  // other notes, never in the renamed note itself, and only the renamed note
  // is marked as just edited.
  void renameRewritesOtherNotesAtEachKeystroke() {
    // The pair with a blank before its closing brackets names another title, "乙 ", and has to
    // survive every step unchanged.
    Json notes = Json::array({note(1, "甲", "思考", "见 [[乙]] 和 [[乙]]，不是 [[乙 ]]"),
                              note(2, "乙", "项目", "自己 [[乙]]"), note(3, "丙", "计划", "空 [[]] 与 [[丙]] [[乙]]")});
    NotesBook b(notes);
    struct Step {
      std::string title;
      std::string first, third;
    };
    const std::vector<Step> steps = {
        {"乙二", "见 [[乙二]] 和 [[乙二]]，不是 [[乙 ]]", "空 [[]] 与 [[丙]] [[乙二]]"},
        {"乙", "见 [[乙]] 和 [[乙]]，不是 [[乙 ]]", "空 [[]] 与 [[丙]] [[乙]]"},
        // Cleared: the links become empty pairs, next to the one already there.
        {"", "见 [[]] 和 [[]]，不是 [[乙 ]]", "空 [[]] 与 [[丙]] [[]]"},
        // A new title takes every empty pair of the other notes.
        {"新", "见 [[新]] 和 [[新]]，不是 [[乙 ]]", "空 [[新]] 与 [[丙]] [[新]]"},
        // Passing through another note's title takes its links along from then on.
        {"丙", "见 [[丙]] 和 [[丙]]，不是 [[乙 ]]", "空 [[丙]] 与 [[丙]] [[丙]]"},
        {"丙丁", "见 [[丙丁]] 和 [[丙丁]]，不是 [[乙 ]]", "空 [[丙丁]] 与 [[丙丁]] [[丙丁]]"},
    };
    // The steps build on each other: each rename starts from the title and contents the one before
    // left, so their order cannot be changed.
    for (const Step& s : steps) {
      b.renameNote(1, s.title);
      QCOMPARE(b.title(1), s.title);
      QCOMPARE(b.content(0), s.first);
      QCOMPARE(b.content(2), s.third);
      QCOMPARE(b.content(1), std::string("自己 [[乙]]"));
      QCOMPARE(noteText(b.note(1), "updated"), std::string("刚刚"));
      QCOMPARE(noteText(b.note(0), "updated"), std::string("昨天"));
      QCOMPARE(noteText(b.note(2), "updated"), std::string("昨天"));
      QCOMPARE(b.backlinks(1), naiveBacklinks(b.notes(), 1));
    }
    // Empty pairs are no links.
    QCOMPARE(wikiLinkTitles(u"[[]] [[a]]"), QStringList{"a"});
  }

  // Enough linking notes for the rewrite to be shared between threads.
  void renameRewritesThousandsOfNotes() {
    Json notes = Json::array({note(0, "目标", "a", "自己 [[目标]]")});
    // Every third note has no link to the target: of 5000 numbers 1666 are divisible by 3, which
    // leaves the 3334 expected below.
    for (int i = 1; i <= 5000; ++i)
      notes.push_back(note(i, "n" + std::to_string(i), "a", i % 3 ? "[[目标]] 与 [[目标]]" : "无链接 [[目标 ]]"));
    NotesBook b(notes);
    for (const char* t : {"目标二", "目", ""}) {
      const std::vector<int> changed = b.renameNote(0, t);
      QCOMPARE(changed.size(), size_t(3334));
      QVERIFY(std::is_sorted(changed.begin(), changed.end()));
      const std::string link = std::string("[[") + t + "]]";
      QCOMPARE(b.content(1), link + " 与 " + link);
      QCOMPARE(b.content(3), std::string("无链接 [[目标 ]]"));
      QCOMPARE(b.content(5000), link + " 与 " + link);
      QCOMPARE(b.content(0), std::string("自己 [[目标]]"));
      QCOMPARE(b.backlinks(0).size(), size_t(3334));
    }
    // Starts from the empty title, so this turns the "[[]]" pairs back into links. Note 0 then
    // links to its own title again and still is not counted.
    QCOMPARE(b.renameNote(0, "目标").size(), size_t(3334));
    QCOMPARE(b.backlinks(0).size(), size_t(3334));
  }

  void bracketSpansOfTexts() {
    // Each span is listed once, in order of first appearance, and an empty one counts. Of three
    // opening brackets the last two open the span, so "[[[c]]" gives "c"; a single closing bracket
    // inside, as in "[[d]e]]", or a missing end gives nothing.
    QCOMPARE(bracketSpans("[[a]] [[b]] [[a]] [[]] [[[c]] [[d]e]] [[f"), (std::vector<std::string>{"a", "b", "", "c"}));
    std::string many;
    for (int round = 0; round < 2; ++round)
      for (int i = 0; i < 100; ++i) many += "[[x" + std::to_string(i) + "]] ";
    const auto spans = bracketSpans(many);
    QCOMPARE(spans.size(), size_t(100));
    QCOMPARE(spans[99], std::string("x99"));
  }

  void renameWithBracketsInTitles() {
    // The title "[x]" makes the link "[[[x]]]", where the brackets of the title touch those of the
    // link; it must be found and replaced as a whole.
    NotesBook b(Json::array({note(1, "[x]", "a", ""), note(2, "y", "a", "到 [[[x]]] 和 [[y]]")}));
    QCOMPARE(b.backlinks(0), std::vector<int>{1});
    QCOMPARE(b.renameNote(0, "z]]q"), std::vector<int>{1});
    QCOMPARE(b.content(1), std::string("到 [[z]]q]] 和 [[y]]"));
    // The new text holds a link to "z", found through the kept spans.
    b.renameNote(1, "z");
    QCOMPARE(b.backlinks(1), std::vector<int>{});
    // Note 0 is still called "z]]q" here, so its full link in note 1 shrinks to "[[z]]". Both
    // notes now share the title, but note 1 does not count its own link.
    b.renameNote(0, "z");
    QCOMPARE(b.backlinks(0), std::vector<int>{1});
  }

  // The kept indexes answer as plain scans would, through a long run of edits.
  void indexesFollowEveryEdit() {
    // The fixed seed lets the same build repeat the same edits, so a failing step can be reached
    // again.
    QRandomGenerator rng(20260518);
    const std::vector<std::string> words = {"甲", "乙", "", "[丙]", "丁]", "a b"};
    auto pick = [&] { return words[rng.bounded(static_cast<int>(words.size()))]; };
    auto text = [&] {
      std::string t;
      for (int k = 0, n = rng.bounded(5); k < n; ++k) t += rng.bounded(2) ? "[[" + pick() + "]] " : pick() + "]";
      return t;
    };
    NotesBook b;
    Json notes = Json::array();
    for (int i = 0; i < 6; ++i) notes.push_back(note(i, pick(), "f", text()));
    b.setNotes(notes);
    for (int step = 0; step < 600; ++step) {
      const int row = b.size() ? rng.bounded(b.size()) : 0;
      switch (rng.bounded(6)) {
        case 0:
          b.renameNote(row, pick());
          break;
        case 1:
          b.setContent(row, text());
          break;
        case 2:
          b.createNote("f", 1000 + step);
          break;
        case 3:
          // At least two notes are kept, so that one can still link to another.
          if (b.size() > 2) b.deleteNote(row);
          break;
        case 4: {
          // Replaces the whole list with a copy in which one content may differ, so the indexes
          // have to notice a change that came through no single-note method.
          Json copy = b.notes();
          if (!copy.empty()) copy[rng.bounded(static_cast<int>(copy.size()))]["content"] = text();
          b.setNotes(copy);
          break;
        }
        default:
          b.renameFolder("f", "f");
          break;
      }
      for (int r = 0; r < b.size(); ++r) QCOMPARE(b.backlinks(r), naiveBacklinks(b.notes(), r));
    }
  }

  void folderOperations_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<int>("moved");
    QTest::newRow("rename") << "rename"
                            << "项目"
                            << "工作" << QStringList{"思考", "工作", "计划"} << 1;
    QTest::newRow("rename to an existing folder merges") << "rename"
                                                         << "计划"
                                                         << "思考" << QStringList{"思考", "项目"} << 1;
    QTest::newRow("rename to the same name") << "rename"
                                             << "项目"
                                             << "项目" << QStringList{"思考", "项目", "计划"} << 0;
    // The note keeps its row, so "未分类" shows up where "项目" stood.
    QTest::newRow("remove moves to 未分类 at the first note's place")
        << "remove"
        << "项目"
        << "" << QStringList{"思考", "未分类", "计划"} << 1;
    QTest::newRow("removing 未分类 changes nothing") << "remove"
                                                     << "未分类"
                                                     << "" << QStringList{"思考", "未分类", "计划"} << 0;
  }
  void folderOperations() {
    QFETCH(QString, operation);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, folders);
    QFETCH(int, moved);
    Json seed = seedNotes();
    // The row about removing "未分类" needs a note in that folder, so the middle one is put there
    // first.
    if (from == "未分类") seed[1]["folder"] = "未分类";
    NotesBook b(seed);
    const Json before = b.notes();
    auto rows = operation == "rename" ? b.renameFolder(ss(from), ss(to)) : b.removeFolder(ss(from));
    QCOMPARE(static_cast<int>(rows.size()), moved);
    QCOMPARE(b.folders(), folders);
    // Moving a note between folders does not count as editing it: the time mark stays as it was in
    // the copy taken before.
    for (int r = 0; r < b.size(); ++r) JCOMPARE(b.note(r)["updated"], before[r]["updated"]);
    QCOMPARE(b.size(), 3);
  }

  void createNoteAndIds() {
    NotesBook b;
    QCOMPARE(b.currentRow(Json(1)), -1);
    JCOMPARE(b.defaultSelectedId(), 1);
    QCOMPARE(b.defaultFolder(), std::string("未分类"));
    const qint64 now = 1747011600000;
    QCOMPARE(b.createNote(b.defaultFolder(), now), 0);
    // Two notes in the same millisecond, and one more with the next number taken.
    QCOMPARE(b.createNote("思考", now), 1);
    b.setNotes([&] {
      Json n = b.notes();
      n.push_back(note(now + 2, "占用", "思考", ""));
      return n;
    }());
    // The ids now, now + 1 and now + 2 are taken by rows 0 to 2, so the new note gets now + 3 and
    // row 3.
    QCOMPARE(b.createNote("思考", now), 3);
    JCOMPARE(b.note(0),
             (Json{{"id", now}, {"title", "无标题笔记"}, {"folder", "未分类"}, {"content", ""}, {"updated", "刚刚"}}));
    JCOMPARE(b.note(1)["id"], now + 1);
    JCOMPARE(b.note(3)["id"], now + 3);
    QCOMPARE(b.currentRow(Json(now + 1)), 1);
    // An id that no note has falls back to the first row; the -1 above is for an empty book.
    QCOMPARE(b.currentRow(Json(42)), 0);
    QCOMPARE(b.defaultFolder(), std::string("未分类"));
  }

  void deleteNoteSelectsTheFirst() {
    NotesBook b(seedNotes());
    // The result is the row to select next: 0 while notes remain, -1 once the last one is gone.
    QCOMPARE(b.deleteNote(0), 0);
    QCOMPARE(b.title(0), std::string("项目构想"));
    // The deleted note's links no longer count.
    QCOMPARE(b.backlinks(1), std::vector<int>{});
    b.deleteNote(0);
    QCOMPARE(b.deleteNote(0), -1);
    QCOMPARE(b.size(), 0);
  }

  void sharedTitlesAndMissingTargets() {
    NotesBook b(Json::array(
        {note(1, "同名", "a", "[[无此笔记]] [[无此笔记]]"), note(2, "同名", "a", ""), note(3, "链", "a", "[[同名]]")}));
    QCOMPARE(b.firstRowWithTitle("同名"), 0);
    // A link to a shared title counts as a backlink for both notes, while looking the title up
    // gives only the first.
    QCOMPARE(b.backlinks(0), std::vector<int>{2});
    QCOMPARE(b.backlinks(1), std::vector<int>{2});
    // Repeated links and links to titles that no note has stay in the list.
    QCOMPARE(b.outgoingLinks(0), (QStringList{"无此笔记", "无此笔记"}));
    QCOMPARE(b.firstRowWithTitle("无此笔记"), -1);
  }

  void exportNames_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "本周计划"
                           << "本周计划.md";
    QTest::newRow("slash colon question mark") << "a/b:c?d"
                                               << "a-b-c-d.md";
    QTest::newRow("every reserved character") << "\\/:*?\"<>|"
                                              << "---------.md";
    QTest::newRow("path climbing") << "../../etc/passwd"
                                   << "..-..-etc-passwd.md";
    QTest::newRow("control characters") << "a\nb\tc\u007f\u0085d"
                                        << "a-b-c--d.md";
    QTest::newRow("empty") << ""
                           << ".md";
    QTest::newRow("only blanks") << " \u3000 "
                                 << ".md";
    QTest::newRow("blanks around text stay") << " 标题 "
                                             << " 标题 .md";
    QTest::newRow("windows device") << "CON"
                                    << "CON-.md";
    // Windows reserves the name whatever its case or extension, so the hyphen goes before the
    // first dot and not at the end.
    QTest::newRow("windows device with extension") << "lpt1.txt"
                                                   << "lpt1-.txt.md";
    // Blanks after the device name do not hide it: the hyphen follows "nul" directly, before the
    // blank and the dot.
    QTest::newRow("windows device with trailing blank") << "nul . x"
                                                        << "nul- . x.md";
    QTest::newRow("not a device") << "CONSOLE"
                                  << "CONSOLE.md";
  }
  void exportNames() {
    QFETCH(QString, title);
    QFETCH(QString, expected);
    QCOMPARE(exportFileName(title), expected);
  }

  void longTitlesAreCutToWholeCharacters() {
    const QString name = exportFileName(QString("标").repeated(300) + "😀");
    QVERIFY(name.endsWith(".md"));
    // The limit is in bytes and includes ".md": 300 characters of three bytes each are 900, far
    // over 240.
    QVERIFY(name.toUtf8().size() <= 240);
    // With the extension taken off, the last code unit must not be the first half of a surrogate
    // pair, which a cut through an emoji would leave.
    QVERIFY(!name.chopped(3).back().isHighSurrogate());
    const QString emoji = exportFileName(QString("😀").repeated(100));
    QVERIFY(!emoji.chopped(3).back().isHighSurrogate());
  }

  void exportLandsInDownloads() {
    QTemporaryDir home;
    // Points the downloads folder into the temporary directory, which QTemporaryDir deletes at the
    // end of the test. The variable belongs to the whole process, so it is removed again below.
    qputenv("LUNOBE_HOME", home.path().toUtf8());
    NotesBook b(Json::array({note(1, "../越界/a:b", "a", "# 内容\r\n[[链接]]"), note(2, "", "a", "空标题")}));
    QString error;
    const QString path = b.exportMarkdown(0, &error);
    QVERIFY2(!path.isEmpty(), qPrintable(error));
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(downloadsDir()).absolutePath());
    QCOMPARE(QFileInfo(path).fileName(), QString("..-越界-a-b.md"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("# 内容\r\n[[链接]]"));
    const QString empty = b.exportMarkdown(1, &error);
    QCOMPARE(QFileInfo(empty).absolutePath(), QDir(downloadsDir()).absolutePath());
    qunsetenv("LUNOBE_HOME");
  }

  void search_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("empty shows all") << "" << QList<int>{0, 1, 2};
    // Title and content are searched as one string with nothing between them: the title ends in
    // "统" and the match runs on into the content.
    QTest::newRow("title end joined to content start") << "统知" << QList<int>{0};
    QTest::newRow("content") << "原型" << QList<int>{2};
    QTest::newRow("case folded") << "LUNOBE" << QList<int>{1};
    QTest::newRow("link text") << "[[个人知识系统]]" << QList<int>{1, 2};
    QTest::newRow("nothing") << "不存在的词" << QList<int>{};
  }
  void search() {
    QFETCH(QString, text);
    QFETCH(QList<int>, rows);
    Json seed = seedNotes();
    seed[1]["content"] = "Lunobe 安静的空间。\n\n关联：[[个人知识系统]]";
    NotesBook b(seed);
    // Narrow step by step to the text, as typing does, and check each step's
    // answer against a fresh book that has never searched.
    for (int len = 1; len <= text.size(); ++len) {
      NotesBook fresh(seed);
      QCOMPARE(b.searchMatches(text.left(len)), fresh.searchMatches(text.left(len)));
    }
    const std::vector<bool>& m = b.searchMatches(text);
    QList<int> got;
    for (int r = 0; r < static_cast<int>(m.size()); ++r)
      if (m[r]) got << r;
    QCOMPARE(got, rows);
  }

  // The quick lower-casing answers as the general one does.
  void lowerCasingForSearch() {
    // The samples include full-width letters, a capital sigma at the end of a word, the dotted İ
    // whose full lower case is two code points, and the first two bytes of a three-byte character,
    // which are not valid UTF-8.
    for (const char* t : {"ABC xyz 09", "知识不是收集，而是建立连接。（ＡＢＣ）", "ＡＢ ａｂ", "ΑΣ Straße İstanbul",
                          "한국어 ÄÖÜ", "😀 Z", "\xe3\x80", "〇一二 Ａ"}) {
      const std::string text(t);
      QCOMPARE(lowerForSearch(text), ss(jsLower(qs(text))));
    }
  }

  void searchSeesEdits() {
    NotesBook b(seedNotes());
    // The same text is searched before and after an edit, so an answer kept from the first search
    // would fail the second. "新词汇" also extends "新词", whose match on note 0 must not carry over.
    QCOMPARE(b.searchMatches("新词")[0], false);
    b.setContent(0, "新词");
    QCOMPARE(b.searchMatches("新词")[0], true);
    QCOMPARE(b.searchMatches("新词汇")[0], false);
    b.renameNote(2, "新词汇");
    QCOMPARE(b.searchMatches("新词汇")[2], true);
    b.setNotes(seedNotes());
    QCOMPARE(b.searchMatches("新词汇"), std::vector<bool>({false, false, false}));
  }

  void linkQueries_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("query");
    QTest::newRow("just opened") << "写 [[" << true << "";
    QTest::newRow("partial title") << "写 [[项目" << true << "项目";
    QTest::newRow("closing bracket ends it") << "[[项目]" << false << "";
    QTest::newRow("line break ends it") << "[[项目\n" << false << "";
    QTest::newRow("closed link") << "[[项目]] 之后" << false << "";
    // The last opening before the caret counts, so the unfinished "[[甲 " is passed over.
    QTest::newRow("nearest opening") << "[[甲 [[乙" << true << "乙";
    QTest::newRow("three brackets") << "[[[" << true << "";
    QTest::newRow("single bracket") << "[项目" << false << "";
    QTest::newRow("no text") << "" << false << "";
  }
  void linkQueries() {
    QFETCH(QString, before);
    QFETCH(bool, open);
    QFETCH(QString, query);
    auto q = linkQuery(before);
    // An open query may still be empty, as right after "[[", so having a value and having text are
    // checked separately.
    QCOMPARE(q.has_value(), open);
    if (open) QCOMPARE(*q, query);
  }

  void suggestions() {
    Json notes = Json::array();
    for (const char* t : {"当前", "Alpha", "beta", "ALPHABET", "甲", "乙", "丙", "丁", "戊"})
      notes.push_back(note(static_cast<qint64>(notes.size()) + 1, t, "f", ""));
    NotesBook b(notes);
    // Row 0 is the open note and is left out. Of the other eight, the first six in list order are
    // offered, so "丁" and "戊" are missing.
    QCOMPARE(titlesOf(b, b.suggestions(0, "")),
             (std::vector<std::string>{"Alpha", "beta", "ALPHABET", "甲", "乙", "丙"}));
    QCOMPARE(titlesOf(b, b.suggestions(0, "aLp")), (std::vector<std::string>{"Alpha", "ALPHABET"}));
    QCOMPARE(titlesOf(b, b.suggestions(1, "alp")), std::vector<std::string>{"ALPHABET"});
    QCOMPARE(titlesOf(b, b.suggestions(0, "当")), std::vector<std::string>{});
  }

  void editing_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("newStart");
    QTest::addColumn<int>("newEnd");
    // The two characters of the prefix shift both ends: 1 and 2 become 3 and 4.
    QTest::newRow("bold keeps the selection") << "bold"
                                              << "一二三" << 1 << 2 << "一**二**三" << 3 << 4;
    QTest::newRow("bold on an empty selection") << "bold"
                                                << "一二" << 1 << 1 << "一****二" << 3 << 3;
    QTest::newRow("list at the selection start") << "list"
                                                 << "一二" << 1 << 2 << "一- 二" << 3 << 4;
    // The caret ends up inside the link: position 1 plus the six characters of "[[项目构想" is 7. A
    // blank is added after the closing brackets.
    QTest::newRow("link dialog, empty selection") << "link"
                                                  << "ab" << 1 << 1 << "a[[项目构想]] b" << 7 << 7;
    QTest::newRow("link dialog wraps the selection") << "link"
                                                     << "abc" << 1 << 2 << "a[[项目构想b]] c" << 7 << 8;
    // The opening brackets stand at 2 and the finished link is eight characters long, so the caret
    // lands behind it at 10.
    QTest::newRow("suggestion completes the query, text after kept")
        << "choose"
        << "见 [[项目 后文" << 6 << 6 << "见 [[项目构想]] 后文" << 10 << 10;
    QTest::newRow("suggestion right after [[") << "choose"
                                               << "[[" << 2 << 2 << "[[项目构想]]" << 8 << 8;
    // The closing bracket before the caret ended the query, so the link goes in as from the
    // dialog: the caret is at 7 + 6 = 13, and the added blank stands next to the one already
    // there.
    QTest::newRow("suggestion without a query wraps instead")
        << "choose"
        << "见 [[项目] 后" << 7 << 7 << "见 [[项目][[项目构想]]  后" << 13 << 13;
    // 5 is brought down to 2 and -3 up to 0, and the two are put in order, so the whole text is
    // wrapped.
    QTest::newRow("positions outside the text are brought in") << "bold"
                                                               << "ab" << 5 << -3 << "**ab**" << 2 << 4;
  }
  void editing() {
    QFETCH(QString, operation);
    QFETCH(QString, content);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, expected);
    QFETCH(int, newStart);
    QFETCH(int, newEnd);
    Edit e;
    if (operation == "bold") e = wrapSelection(content, start, end, "**");
    // The list marker has no closing part, so an empty suffix is given; left out, as for bold, the
    // prefix is used on both sides.
    if (operation == "list") e = wrapSelection(content, start, end, "- ", "");
    if (operation == "link") e = insertLink(content, start, end, "项目构想");
    if (operation == "choose") e = chooseSuggestion(content, start, end, "项目构想");
    QCOMPARE(e.content, expected);
    QCOMPARE(e.selectionStart, newStart);
    QCOMPARE(e.selectionEnd, newEnd);
  }

  void foreignEntriesAreNoNotes() {
    // Only the two objects become notes, so row 1 is the fifth entry. Its title is a number and
    // its folder is missing; both read as empty text.
    NotesBook b(Json::array({nullptr, 5, "text", note(1, "真", "a", ""), Json{{"id", 2}, {"title", 7}}}));
    QCOMPARE(b.size(), 2);
    QCOMPARE(b.title(1), std::string());
    QCOMPARE(b.folders(), (QStringList{"a", ""}));
    b.renameNote(1, "新");
    QCOMPARE(b.title(1), std::string("新"));
    NotesBook none(Json::object());
    QCOMPARE(none.size(), 0);
  }
};

QTEST_GUILESS_MAIN(TestNotes)
#include "test_notes.moc"
