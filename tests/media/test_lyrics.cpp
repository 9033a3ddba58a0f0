// Lyrics: LRC lines, encodings, the file beside a track, files too big or not text.
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "lyrics.h"

using namespace lunobe::media;

namespace {

// Checks the lyrics functions from text to screen: parsing and decoding in memory, finding and
// reading files in temporary directories, choosing the lines to display, and loading in the
// background. render flattens parsed lines to "seconds|text" rows, so one string comparison covers
// times, texts and order. Tests that touch the disk make their own directory and share no files.
// Only the loader test needs a running event loop, since its result arrives by signal.
QString render(const Lyrics& lines) {
  QStringList out;
  for (const LyricLine& l : lines) out << QString::number(l.time) + "|" + l.text;
  return out.join("\n");
}

// A failed check here returns from this helper only; the test is marked failed, but its calling
// code runs on. The file is closed on return, so it can be read straight away.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}

// Encodes at run time, which keeps this source in UTF-8. It relies on Qt knowing a codec of that
// name, which is not among its built-in Unicode ones.
QByteArray gb18030(const QString& text) {
  QStringEncoder enc("GB18030");
  return enc.encode(text);
}

}  // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestLyrics : public QObject {
  Q_OBJECT
 private slots:
  void parsing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lines");
    // Minutes count as 60 seconds: 1 * 60 + 2.5 = 62.5.
    QTest::newRow("one minute and 2.5 s") << "[01:02.5]你好"
                                          << "62.5|你好";
    // A line gives one entry, timed by its first good tag; a later tag stays in the text.
    QTest::newRow("second tag is text") << "[00:10.00]a[00:12.00]b"
                                        << "10|a[00:12.00]b";
    // The offset tag is dropped like the others and shifts nothing: the line stays at 1 s.
    QTest::newRow("letter tags dropped") << "[ar:歌手]\n[ti:标题]\n[offset:500]\n[00:01]x"
                                         << "1|x";
    QTest::newRow("CRLF, sorted") << "[00:02]b\r\n[00:01]a\r\n"
                                  << "1|a\n2|b";
    // The ideographic space U+3000 is trimmed as well, while the space inside the text stays.
    QTest::newRow("text trimmed") << "[00:03]\u3000 c d \t"
                                  << "3|c d";
    QTest::newRow("tag after other text") << "intro [00:04] d"
                                          << "4|d";
    // A tag with no text still gives an entry, with empty text.
    QTest::newRow("a tag alone") << "[00:05]"
                                 << "5|";
    QTest::newRow("short tag") << "[1:2]x"
                               << "62|x";
    // Minutes may have more than two digits: 123 * 60 = 7380.
    QTest::newRow("many minutes") << "[123:00]x"
                                  << "7380|x";
    // Sorting by time has to be stable, or these two lines could swap.
    QTest::newRow("equal times keep their order") << "[00:05]first\n[00:05]second"
                                                  << "5|first\n5|second";
    QTest::newRow("no tags") << "hello\nworld\n"
                             << "";
    // In order: no digit after the point, no minutes, no seconds, no closing bracket, a letter in
    // the minutes, a second point. None gives an entry.
    QTest::newRow("broken tags") << "[00:1.]a\n[:10]b\n[00:]c\n[00:10\n[0a:10]e\n[00:10.5.1]f"
                                 << "";
    // A bad tag doesn't end the search in its line.
    QTest::newRow("a broken tag before a good one") << "[00:xx][00:06]g"
                                                    << "6|g";
    QTest::newRow("empty") << ""
                           << "";
  }
  void parsing() {
    QFETCH(QString, text);
    QFETCH(QString, lines);
    QCOMPARE(render(parseLrc(text)), lines);
  }

  void encodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The last character lies outside the 16-bit range, so it is a surrogate pair in QString and
    // four bytes in UTF-8. The quotes, dash and euro sign test more than plain Chinese text.
    const QString song = QStringLiteral("[00:01]夜航的“风”—€𠀀");
    QTest::newRow("utf-8") << song.toUtf8() << song;
    // The expected text has no leading U+FEFF, so the mark must be removed in decoding.
    QTest::newRow("utf-8 with BOM") << QByteArray("\xEF\xBB\xBF") + song.toUtf8() << song;
    QTest::newRow("gb18030") << gb18030(song) << song;
    QTest::newRow("ascii") << QByteArray("[00:01]la") << QStringLiteral("[00:01]la");
  }
  void encodings() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeLyricsText(bytes), text);
  }

  void gb18030File() {
    QTemporaryDir dir;
    const QString path = dir.filePath("song.lrc");
    // The later stamp comes first and the lines end in CRLF, so one file exercises decoding, tag
    // dropping, line ends and sorting.
    writeFile(path, gb18030(QStringLiteral("[ti:夜航]\r\n[00:12.30]灯火渐远\r\n[00:08.00]夜色温柔\r\n")));
    QCOMPARE(render(readLyricsFile(path)), QStringLiteral("8|夜色温柔\n12.3|灯火渐远"));
  }

  void sameNameFile_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("track");
    QTest::addColumn<QString>("found");  // file name, "" for none
    QTest::newRow("beside") << QStringList{"夜航.mp3", "夜航.lrc"} << "夜航.mp3"
                            << "夜航.lrc";
    // Only the last extension is replaced; a.lrc is there to catch a cut at the first dot.
    QTest::newRow("dots in the name") << QStringList{"a.live.flac", "a.live.lrc", "a.lrc"} << "a.live.flac"
                                      << "a.live.lrc";
    QTest::newRow("upper-case extension") << QStringList{"b.ogg", "b.LRC"} << "b.ogg"
                                          << "b.LRC";
    QTest::newRow("another name") << QStringList{"c.mp3", "d.lrc"} << "c.mp3"
                                  << "";
    // The trailing slash tells the test to make a folder, which must not pass for a lyrics file.
    QTest::newRow("a folder of that name") << QStringList{"e.mp3", "e.lrc/"} << "e.mp3"
                                           << "";
  }
  void sameNameFile() {
    QFETCH(QStringList, files);
    QFETCH(QString, track);
    QFETCH(QString, found);
    QTemporaryDir dir;
    for (const QString& f : files) {
      if (f.endsWith('/'))
        QVERIFY(QDir(dir.path()).mkdir(f.chopped(1)));
      else
        writeFile(dir.filePath(f), "[00:01]x");
    }
    // With no callback given, the function has to look at the disk itself.
    const QString result = lyricsFileBeside(dir.filePath(track), {});
    QCOMPARE(result, found.isEmpty() ? QString() : dir.filePath(found));
  }

  void sameNameFileAsksWhetherItMayRead() {
    QTemporaryDir dir;
    writeFile(dir.filePath("f.lrc"), "[00:01]x");
    QStringList asked;
    auto refuse = [&](const QString& p) {
      asked << p;
      return false;
    };
    // Both spellings are put to the callback, lower case first, and a refusal holds even though
    // f.lrc exists.
    QCOMPARE(lyricsFileBeside(dir.filePath("f.mp3"), refuse), QString());
    QCOMPARE(asked, (QStringList{dir.filePath("f.lrc"), dir.filePath("f.LRC")}));
    // The callback's yes is enough: this test creates no such file, yet the path comes back with
    // its backslashes kept.
    QCOMPARE(lyricsFileBeside("C:\\Music\\g.mp3", [](const QString& p) { return p == "C:\\Music\\g.lrc"; }),
             QStringLiteral("C:\\Music\\g.lrc"));
  }

  void display_data() {
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");
    // Before the first stamp both places show fixed texts, not the coming line; the name passed in
    // appears in capitals.
    QTest::newRow("before the first line") << 5.0 << "让声音把注意力带回此刻"
                                           << "小屋LUNA · LOCAL AMBIENCE";
    // A line is current from its exact time on, so 10.0 already selects it.
    QTest::newRow("at a line") << 10.0 << "第一句"
                               << "第二句";
    QTest::newRow("between lines") << 19.9 << "第一句"
                                   << "第二句";
    QTest::newRow("last line") << 25.0 << "第二句"
                               << "小屋LUNA · LOCAL AMBIENCE";
  }
  void display() {
    QFETCH(double, position);
    QFETCH(QString, current);
    QFETCH(QString, next);
    // Written out of order on purpose; parseLrc sorts, so lyricsDisplay gets ascending times.
    const Lyrics lines = parseLrc("[00:20]第二句\n[00:10]第一句");
    const LyricsDisplay d = lyricsDisplay(lines, position, "小屋Luna");
    QCOMPARE(d.current, current);
    QCOMPARE(d.next, next);
    QCOMPARE(lyricsDisplay({}, 3, "x").current, QStringLiteral("让声音把注意力带回此刻"));
  }

  // A huge file is read only up to the limit, a binary one gives what tags it
  // happens to hold; both arrive through the loader on this thread.
  void hugeAndBinaryFiles() {
    QTemporaryDir dir;
    const QByteArray line = "[00:01.00]一行歌词\n";
    QByteArray big;
    big.reserve(20 << 20);
    while (big.size() < (20 << 20)) big += line;
    writeFile(dir.filePath("big.lrc"), big);
    QByteArray noise(20 << 20, Qt::Uninitialized);
    QRandomGenerator rng(7);
    // Fills the buffer as 32-bit words; 20 MiB divides by four, so no byte stays uninitialised.
    // The constant seed repeats the same noise on each run.
    rng.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    writeFile(dir.filePath("noise.lrc"), noise);

    const Lyrics lines = readLyricsFile(dir.filePath("big.lrc"));
    QVERIFY(!lines.empty());
    // A line is 23 bytes in UTF-8, so reading no more than the limit can't give more than limit /
    // 23 entries.
    QVERIFY(lines.size() <= static_cast<size_t>(kLyricsReadLimit / line.size()));
    QCOMPARE(lines.back().text, QStringLiteral("一行歌词"));  // no half line at the cut

    LyricsLoader loader;
    QSignalSpy spy(&loader, &LyricsLoader::loaded);
    QThread* mine = QThread::currentThread();
    QThread* deliveredOn = nullptr;
    connect(&loader, &LyricsLoader::loaded, this, [&] { deliveredOn = QThread::currentThread(); });
    // Both requests are made before control returns to the event loop, so the second replaces the
    // first while it is still pending.
    loader.load(dir.filePath("big.lrc"));
    loader.load(dir.filePath("noise.lrc"));  // the later request wins
    QVERIFY(loader.busy());
    QCOMPARE(spy.count(), 0);  // nothing is read on the caller's turn
    // Runs an event loop until the signal arrives, for at most 20 seconds.
    QVERIFY(spy.wait(20000));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), dir.filePath("noise.lrc"));
    QCOMPARE(deliveredOn, mine);
    QVERIFY(!loader.busy());

    // A missing file reads as empty lyrics, not as an error.
    QCOMPARE(readLyricsFile(dir.filePath("missing.lrc")).size(), size_t(0));
  }
};

// A core application gives the loader its event loop without needing a display.
QTEST_GUILESS_MAIN(TestLyrics)
#include "test_lyrics.moc"
