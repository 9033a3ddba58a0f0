// Which paths the views may turn into loadable addresses.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "file_scope.h"

using namespace lunobe;

class FileScopeTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void scope_data();
  void scope();
  void addressIsLoadable();

 private:
  QTemporaryDir tmp_;
  QString base_;
};

void FileScopeTest::initTestCase() {
  QVERIFY(tmp_.isValid());
  base_ = QFileInfo(tmp_.path()).canonicalFilePath();
  QDir d(base_);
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
  QVERIFY(QFile::link(base_ + "/outside", base_ + "/Music/escape"));
  QVERIFY(QFile::link(base_ + "/Music/song.mp3", base_ + "/outside/points-in.mp3"));
  // A root that is itself a link.
  QVERIFY(QFile::link(base_ + "/linked-root-target", base_ + "/Desktop"));
}

void FileScopeTest::scope_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<bool>("allowed");
  QTest::newRow("file in a root") << "Music/song.mp3" << true;
  QTest::newRow("file in a subfolder") << "Music/album/track #1.flac" << true;
  QTest::newRow("second root") << "Documents/notes.md" << true;
  QTest::newRow("redundant parts inside") << "Music/album/../song.mp3" << true;
  QTest::newRow("link from outside pointing in") << "outside/points-in.mp3" << true;
  QTest::newRow("through a linked root") << "Desktop/in.ogg" << true;
  QTest::newRow("outside every root") << "outside/secret.txt" << false;
  QTest::newRow(".. out of a root") << "Music/../outside/secret.txt" << false;
  QTest::newRow(".. from a subfolder") << "Music/album/../../outside/deep/a.wav" << false;
  QTest::newRow("file link to outside") << "Music/looks-fine.mp3" << false;
  QTest::newRow("folder link to outside") << "Music/escape/deep/a.wav" << false;
  QTest::newRow("sibling sharing the prefix") << "MusicBox/x.mp3" << false;
  QTest::newRow("missing file") << "Music/none.mp3" << false;
  QTest::newRow("the root itself") << "Music" << false;
  QTest::newRow("empty path") << "" << false;
}

void FileScopeTest::scope() {
  QFETCH(QString, path);
  QFETCH(bool, allowed);
  FileScope scope({base_ + "/Music", base_ + "/Documents", base_ + "/Desktop", base_ + "/Missing"});
  QString full = path.isEmpty() ? QString() : base_ + "/" + path;
  QCOMPARE(scope.allows(full), allowed);
  QCOMPARE(scope.address(full).isEmpty(), !allowed);
}

void FileScopeTest::addressIsLoadable() {
  FileScope scope({base_ + "/Music"});
  QString a = scope.address(base_ + "/Music/album/../album/track #1.flac");
  QVERIFY(a.startsWith("file:///"));
  QVERIFY(!a.contains('#'));  // a '#' would start a fragment
  QCOMPARE(QUrl(a).toLocalFile(), base_ + "/Music/album/track #1.flac");
}

QTEST_GUILESS_MAIN(FileScopeTest)
#include "test_file_scope.moc"
