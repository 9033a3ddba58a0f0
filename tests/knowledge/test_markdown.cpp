/*
 * Checks the Markdown reader by turning a parsed document into one compact string and comparing it
 * with a written-out answer. The table tests send each row through readMarkdown and describe, so
 * line splitting and inline pieces are checked on the same path. The size tests look at block and
 * piece counts instead, partly by calling formatInline directly. wikiLinkTitles is tested beside
 * the reader because the two treat line breaks differently.
 */
#include <QTest>

#include "markdown.h"
#include "wiki_links.h"

using namespace lunobe::knowledge;

namespace {

QString kindName(BlockKind k) {
  switch (k) {
    case BlockKind::LineBreak:
      return "br";
    case BlockKind::Heading1:
      return "h1";
    case BlockKind::Heading2:
      return "h2";
    case BlockKind::Heading3:
      return "h3";
    case BlockKind::Bullet:
      return "li";
    case BlockKind::Numbered:
      return "ol";
    case BlockKind::Quote:
      return "quote";
    case BlockKind::Paragraph:
      return "p";
  }
  return "?";
}

QString pieceName(PieceKind k) {
  switch (k) {
    case PieceKind::Plain:
      return "t";
    case PieceKind::Bold:
      return "b";
    case PieceKind::Strike:
      return "s";
    case PieceKind::Code:
      return "code";
    case PieceKind::Link:
      return "link";
  }
  return "?";
}

// "p(t:a|b:x) / br": each block with its pieces, which makes failures readable.
QString describe(const MarkdownDocument& doc) {
  QStringList out;
  for (const Block& b : doc.blocks) {
    QStringList pieces;
    for (const Piece* p = doc.begin(b); p != doc.end(b); ++p)
      pieces << pieceName(p->kind) + ":" + doc.pieceText(*p).toString();
    // A block without pieces prints as its bare kind, while a piece with empty text still prints
    // its label: "br" has no pieces, "p(b:)" has one empty bold piece.
    out << (pieces.isEmpty() ? kindName(b.kind) : kindName(b.kind) + "(" + pieces.join("|") + ")");
  }
  return out.join(" / ");
}

std::vector<Piece> pieces(QStringView text) {
  std::vector<Piece> out;
  formatInline(text, 0, out);
  return out;
}

}  // namespace

class TestMarkdown : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs this with blocks() by the _data suffix and runs that slot once per row; the
  // column names must match the QFETCH names.
  void blocks_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty text is one line break") << ""
                                                  << "br";
    QTest::newRow("crlf reads as lf") << "# 标题\r\n正文\r\n\r\n- 项"
                                      << "h1(t:标题) / p(t:正文) / br / li(t:项)";
    // A \r is dropped only as part of \r\n; on its own it neither ends a line nor is trimmed, even
    // as the last character.
    QTest::newRow("lone carriage return stays in the line") << "a\rb\r"
                                                            << "p(t:a\rb\r)";
    QTest::newRow("ideographic spaces are blank") << "a\n\u3000\u3000\nb"
                                                  << "p(t:a) / br / p(t:b)";
    QTest::newRow("no-break space and tab are blank") << "\u00a0\t "
                                                      << "br";
    QTest::newRow("three blank lines give three breaks") << "a\n\n\n\nb"
                                                         << "p(t:a) / br / br / br / p(t:b)";
    // A heading needs one to three hashes followed directly by a space: a fourth hash or a missing
    // space leaves a paragraph with its hashes still in the text.
    QTest::newRow("headings by their first characters") << "# 一\n## 二\n### 三\n#### 四\n#五"
                                                        << "h1(t:一) / h2(t:二) / h3(t:三) / p(t:#### 四) / p(t:#五)";
    QTest::newRow("heading keeps what follows its blank") << "##  两个空格"
                                                          << "h2(t: 两个空格)";
    QTest::newRow("bullet with a link") << "- [[项目构想]]"
                                        << "li(link:项目构想)";
    QTest::newRow("asterisk bullet") << "* 项"
                                     << "li(t:项)";
    // The bullet marker has to stand at the start of the line and end in a space; a tab does not
    // do.
    QTest::newRow("indented or tabbed hyphen is a paragraph") << "  - 项\n-\t项"
                                                              << "p(t:  - 项) / p(t:-\t项)";
    // Unlike a bullet, whose marker is dropped, a numbered row keeps "10. " as part of its text.
    QTest::newRow("ten full stop blank is numbered, number kept") << "10. 十"
                                                                  << "ol(t:10. 十)";
    QTest::newRow("digits and full stop without blank") << "1.项\n1 . 项"
                                                        << "p(t:1.项) / p(t:1 . 项)";
    QTest::newRow("quote") << "> 引用 **重点**"
                           << "quote(t:引用 |b:重点)";
    QTest::newRow("ideographic space after the hash is no heading") << "#\u3000题"
                                                                    << "p(t:#\u3000题)";
    QTest::newRow("consecutive rows stay separate") << "- a\n- b\n> c\n> d"
                                                    << "li(t:a) / li(t:b) / quote(t:c) / quote(t:d)";
    QTest::newRow("link across a line break is no link") << "见 [[项目\n构想]] 吧"
                                                         << "p(t:见 [[项目) / p(t:构想]] 吧)";
  }
  void blocks() {
    QFETCH(QString, content);
    QFETCH(QString, expected);
    QCOMPARE(describe(readMarkdown(content)), expected);
  }

  void inlinePieces_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bold around a link shows the brackets") << "**[[项目构想]]**"
                                                           << "p(b:[[项目构想]])";
    QTest::newRow("code with a link shows it literally") << "看 `[[项目构想]]` 吧"
                                                         << "p(t:看 |code:[[项目构想]]|t: 吧)";
    QTest::newRow("markers inside a link are its title") << "[[**粗**]]"
                                                         << "p(link:**粗**)";
    QTest::newRow("single asterisks shown as written") << "*斜体* 与 _下划线_"
                                                       << "p(t:*斜体* 与 _下划线_)";
    QTest::newRow("all four in order") << "a**b**c~~d~~e`f`g[[h]]i"
                                       << "p(t:a|b:b|t:c|s:d|t:e|code:f|t:g|link:h|t:i)";
    // The code form opens at position 0 and uses up the first pair of asterisks, which leaves
    // "c**" without an opening mark.
    QTest::newRow("leftmost form wins") << "`a**b`c**"
                                        << "p(code:a**b|t:c**)";
    QTest::newRow("link wins where bold could start too") << "[[a**]]**"
                                                          << "p(link:a**|b:)";
    QTest::newRow("asterisks inside a line stay text") << "x ** y"
                                                       << "p(t:x ** y)";
    // The same asterisks count as opening and closing mark, giving a bold piece with empty text.
    // The rows for three asterisks, one backtick and two tildes follow the same rule.
    QTest::newRow("exactly two asterisks") << "**"
                                           << "p(b:)";
    QTest::newRow("three asterisks") << "***"
                                     << "p(b:)";
    QTest::newRow("lone backtick") << "`"
                                   << "p(code:)";
    QTest::newRow("two tildes") << "~~"
                                << "p(s:)";
    QTest::newRow("inner asterisk: plain piece formatted bold") << "**a*b**"
                                                                << "p(b:a*b)";
    // A link title needs at least one character and cannot hold a closing bracket, so neither form
    // here is a link.
    QTest::newRow("empty link brackets stay text") << "[[]] [[a]b]]"
                                                   << "p(t:[[]] [[a]b]])";
    QTest::newRow("triple opening bracket") << "[[[a]]"
                                            << "p(link:[a)";
    QTest::newRow("untrimmed link title") << "[[ a ]]"
                                          << "p(link: a )";
    QTest::newRow("unclosed forms") << "**a ~~b `c [[d"
                                    << "p(t:**a ~~b `c [[d)";
  }
  void inlinePieces() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(describe(readMarkdown(text)), expected);
  }

  // The notes page counts a link that runs over a line break; the reader does not.
  void linkAcrossLineBreakIsStillALink() {
    QCOMPARE(wikiLinkTitles(u"见 [[项目\n构想]] 吧"), QStringList{"项目\n构想"});
  }

  // Input that would make a backtracking or recursive reader hang or overflow
  // its stack; each of these is read in one pass.
  void hostileInputStaysLinear() {
    const QString opens = QString("[[").repeated(100000);
    std::vector<Piece> p = pieces(opens);
    QCOMPARE(p.size(), size_t(1));
    QCOMPARE(p[0].length, opens.size());

    // Repeated marks end up as one piece, whatever its kind. The temporary string lives until the
    // end of the full expression, long enough for the view that pieces() takes.
    for (const char* opener : {"**", "~~", "``", "[[a]"})
      QCOMPARE(pieces(QString(opener).repeated(100000)).size(), size_t(1));

    // Only the first "> " is a marker; the other 199999 are text of the same block, so quotes do
    // not nest and one line gives one block.
    const QString quotes = QString("> ").repeated(200000) + "深";
    MarkdownDocument doc = readMarkdown(quotes);
    QCOMPARE(doc.blocks.size(), size_t(1));
    QCOMPARE(doc.blocks[0].kind, BlockKind::Quote);

    doc = readMarkdown(QString("- ").repeated(200000));
    QCOMPARE(doc.blocks.size(), size_t(1));
    QCOMPARE(doc.blocks[0].kind, BlockKind::Bullet);

    QCOMPARE(wikiLinkTitles(opens + "]").size(), 0);
  }

  void fiveMegabytes() {
    // About 5 MB of UTF-8: every kind of line, links and unclosed forms.
    const QString chunk =
        "## 标题\n- [[项目构想]] 与 **重点** 和 `代码`\n10. 编号\n> 引用 [[未闭合\n\n普通段落 ~~删~~ **a*b**\n";
    // The size is taken in UTF-8 bytes, since a Chinese character takes three of them but only one
    // QChar. Integer division rounds the count down, so the text does not exceed 5 MiB.
    const int repeats = 5 * 1024 * 1024 / chunk.toUtf8().size();
    const QString content = chunk.repeated(repeats);
    const MarkdownDocument doc = readMarkdown(content);
    // Each chunk has six lines, the blank one included, and the newline at the very end opens one
    // last empty line: the extra block, and the LineBreak checked below.
    QCOMPARE(doc.blocks.size(), size_t(repeats) * 6 + 1);
    const Piece& link = *doc.begin(doc.blocks[1]);
    QCOMPARE(link.kind, PieceKind::Link);
    QCOMPARE(doc.pieceText(link), QStringView(u"项目构想"));
    QCOMPARE(doc.blocks.back().kind, BlockKind::LineBreak);
  }
};

// Starts a QCoreApplication only, so no display is needed. The .moc include has to follow because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestMarkdown)
#include "test_markdown.moc"
