// Which paths the views may turn into loadable addresses.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

#include "file_scope.h"

using namespace lunobe;

// The scope() and addressIsLoadable() tests read one shared tree under base_, which initTestCase()
// builds once before the others run. The two tests that change folders while a scope is alive make
// their own temporary directory, so the shared tree stays as it was built.
class FileScopeTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void scope_data();
  void scope();
  void addressIsLoadable();
  void folderMadeAfterStartCounts();
  void openChecksWhatIsOpened();

 private:
  QTemporaryDir tmp_;
  // Root of the shared tree with every link resolved. addressIsLoadable() compares a resolved
  // result with it, which would fail if the temporary directory were itself reached through a
  // link.
  QString base_;
};

void FileScopeTest::initTestCase() {
  QVERIFY(tmp_.isValid());
  base_ = QFileInfo(tmp_.path()).canonicalFilePath();
  QDir d(base_);
  // MusicBox is there because its name starts with the name of an allowed root. "Missing", which
  // scope() also names as a root, is deliberately not created here.
  for (const char* p : {"Music/album", "Documents", "MusicBox", "outside/deep", "linked-root-target"})
    QVERIFY(d.mkpath(p));
  for (const char* f : {"Music/song.mp3", "Music/album/track #1.flac", "Documents/notes.md", "MusicBox/x.mp3",
                        "outside/secret.txt", "outside/deep/a.wav", "linked-root-target/in.ogg"}) {
    QFile file(base_ + "/" + f);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
  }
  // Links from inside an allowed folder to outside it, and one pointing in.
  QVERIFY(QFile::link(base_ + "/outside/secret.txt", base_ + "/Music/looks-fine.mp3"));
  // A folder link needs its own case: in Music/escape/deep/a.wav the last part is an ordinary file
  // and only a part in the middle leaves the root.
  QVERIFY(QFile::link(base_ + "/outside", base_ + "/Music/escape"));
  QVERIFY(QFile::link(base_ + "/Music/song.mp3", base_ + "/outside/points-in.mp3"));
  // A root that is itself a link.
  QVERIFY(QFile::link(base_ + "/linked-root-target", base_ + "/Desktop"));
  // Things inside a folder that are not files.
  QVERIFY(::mkfifo(QFile::encodeName(base_ + "/Music/pipe.mp3").constData(), 0600) == 0);
  // A folder with a media suffix shows that the name alone does not decide.
  QVERIFY(d.mkpath("Music/folder.mp3"));
}

void FileScopeTest::scope_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<bool>("allowed");
  QTest::newRow("file in a root") << "Music/song.mp3" << true;
  QTest::newRow("file in a subfolder") << "Music/album/track #1.flac" << true;
  QTest::newRow("second root") << "Documents/notes.md" << true;
  QTest::newRow("redundant parts inside") << "Music/album/../song.mp3" << true;
  QTest::newRow("link from outside pointing in") << "outside/points-in.mp3" << true;
  // Desktop resolves to linked-root-target, so the root has to be resolved as well as the file.
  // Comparing the resolved file with the unresolved root would refuse it.
  QTest::newRow("through a linked root") << "Desktop/in.ogg" << true;
  QTest::newRow("outside every root") << "outside/secret.txt" << false;
  QTest::newRow(".. out of a root") << "Music/../outside/secret.txt" << false;
  QTest::newRow(".. from a subfolder") << "Music/album/../../outside/deep/a.wav" << false;
  QTest::newRow("file link to outside") << "Music/looks-fine.mp3" << false;
  QTest::newRow("folder link to outside") << "Music/escape/deep/a.wav" << false;
  // A bare text comparison would accept this row, since "MusicBox/x.mp3" starts with "Music". The
  // match has to end at a path separator.
  QTest::newRow("sibling sharing the prefix") << "MusicBox/x.mp3" << false;
  QTest::newRow("missing file") << "Music/none.mp3" << false;
  QTest::newRow("the root itself") << "Music" << false;
  QTest::newRow("empty path") << "" << false;
  // Qt's string functions see the whole text, which cleans up to outside/secret.txt, while a C
  // file call stops at the NUL and sees Music/song.mp3. The two readings disagree, so the path is
  // refused.
  QTest::newRow("NUL, then out") << QString("Music/song.mp3") + QChar(0) + "/../../outside/secret.txt" << false;
  QTest::newRow("NUL at the end") << QString("Music/song.mp3") + QChar(0) << false;
  QTest::newRow("control character") << QString("Music/song.mp3") + QChar(0x1b) << false;
  QTest::newRow("a FIFO") << "Music/pipe.mp3" << false;
  QTest::newRow("a folder") << "Music/folder.mp3" << false;
}

void FileScopeTest::scope() {
  QFETCH(QString, path);
  QFETCH(bool, allowed);
  FileScope scope({base_ + "/Music", base_ + "/Documents", base_ + "/Desktop", base_ + "/Missing"});
  // An empty row stays an empty string here. Joined to base_ it would test the base folder
  // instead.
  QString full = path.isEmpty() ? QString() : base_ + "/" + path;
  QCOMPARE(scope.allows(full), allowed);
  // address() has to agree with allows(): it is empty exactly when the path is refused.
  QCOMPARE(scope.address(full).isEmpty(), !allowed);
}

void FileScopeTest::addressIsLoadable() {
  FileScope scope({base_ + "/Music"});
  // The path takes a detour through album/.. and the result must come back without it, with the
  // '#' percent-encoded so that QUrl still reads it as part of the file name.
  QString a = scope.address(base_ + "/Music/album/../album/track #1.flac");
  QVERIFY(a.startsWith("file:///"));
  QVERIFY(!a.contains('#'));  // a '#' would start a fragment
  QCOMPARE(QUrl(a).toLocalFile(), base_ + "/Music/album/track #1.flac");
}

void FileScopeTest::folderMadeAfterStartCounts() {
  QTemporaryDir tmp;
  // The scope is built while Music does not exist yet. A root resolved just once, at construction,
  // would have nothing to resolve to and would refuse late.mp3 below.
  FileScope scope({tmp.path() + "/Music"});
  QVERIFY(QDir(tmp.path()).mkpath("Music"));
  QFile f(tmp.path() + "/Music/late.mp3");
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.close();
  QVERIFY(scope.allows(tmp.path() + "/Music/late.mp3"));
}

// An address can outlive the state of the disk it was checked against. This test keeps one address
// and changes what lies behind it, so open() has to judge the file at the time of opening.
void FileScopeTest::openChecksWhatIsOpened() {
  QTemporaryDir tmp;
  QDir d(tmp.path());
  QVERIFY(d.mkpath("Music/album") && d.mkpath("outside"));
  auto write = [&](const QString& rel, const QByteArray& bytes) {
    QFile f(tmp.path() + "/" + rel);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  write("Music/album/a.mp3", "music");
  write("outside/secret.txt", "secret");
  FileScope scope({tmp.path() + "/Music"});
  const QString address = scope.address(tmp.path() + "/Music/album/a.mp3");
  QVERIFY(!address.isEmpty());
  auto f = scope.open(address);
  QVERIFY(f);
  QCOMPARE(f->readAll(), QByteArray("music"));

  // The file swapped for a link to outside after the address was made.
  QVERIFY(QFile::remove(tmp.path() + "/Music/album/a.mp3"));
  QVERIFY(QFile::link(tmp.path() + "/outside/secret.txt", tmp.path() + "/Music/album/a.mp3"));
  QVERIFY(!scope.open(address));
  // The folder swapped for a link to outside.
  QVERIFY(QFile::remove(tmp.path() + "/Music/album/a.mp3"));
  // Removing the link above left its target alone. The real folder is moved aside so that a link
  // can take its name.
  QVERIFY(d.rename("Music/album", "Music/was-album"));
  QVERIFY(QFile::link(tmp.path() + "/outside", tmp.path() + "/Music/album"));
  // With this file in place the address leads to something that exists, so a refusal can't be put
  // down to a missing file.
  write("outside/a.mp3", "outside");
  QVERIFY(!scope.open(address));
  QVERIFY(!scope.open(tmp.path() + "/Music/../outside/secret.txt"));
}

QTEST_GUILESS_MAIN(FileScopeTest)
#include "test_file_scope.moc"
