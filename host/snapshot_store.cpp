#include "snapshot_store.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QtDebug>

#include "durable_file.h"
#include "regular_file.h"

namespace lunobe {
namespace {

// Both commands resolve the folder and create it, with its parents, every time.
QString resolve(const QString& dir, const char* name, QString* error) {
  if (dir.isEmpty()) {
    *error = QStringLiteral("the application data folder could not be determined");
    return {};
  }
  QString e = makeDirectories(dir);
  if (!e.isEmpty()) {
    *error = e;
    return {};
  }
  return dir + QLatin1Char('/') + QLatin1String(name);
}

}  // namespace

HostResult loadSnapshotFile(const QString& dir) {
  QString error;
  QString path = resolve(dir, kSnapshotFileName, &error);
  if (path.isEmpty()) return HostResult::failure(error);
  FileRead file = readRegularFile(path);
  if (!file.exists) return HostResult::success(nullptr);
  // A file the views cannot use is kept aside before the next save replaces it.
  auto keepAside = [&path](const QString& why) {
    QString e;
    QString aside = moveAside(path, &e);
    if (aside.isEmpty()) return why + QStringLiteral("; it could not be kept aside: ") + e;
    qWarning().noquote() << "state.json:" << why << "- kept as" << aside;
    return why + QStringLiteral("; kept as ") + QFileInfo(aside).fileName();
  };
  if (!file.ok()) return HostResult::failure(keepAside(file.error));
  std::string text(file.bytes.constData(), size_t(file.bytes.size()));
  if (!isValidUtf8(text)) return HostResult::failure(keepAside(QStringLiteral("stream did not contain valid UTF-8")));
  if (!text.empty()) {
    DocumentShape shape = checkDocument(text);
    if (!shape.valid) return HostResult::failure(keepAside(QStringLiteral("the snapshot is not JSON")));
    // Readable, but not all of it can be used: the views get the text, a copy stays.
    if (!shape.map) keepAside(QStringLiteral("the snapshot is not a map"));
    if (shape.cutFields) keepAside(QStringLiteral("a field of the snapshot is nested too deep"));
  }
  HostResult r = HostResult::success(Json(std::move(text)));
  r.modifiedMs = file.modifiedMs;
  return r;
}

HostResult saveSnapshotFile(const QString& dir, const std::string& text, std::optional<qint64> takenAtMs) {
  QString error;
  QString path = resolve(dir, kSnapshotFileName, &error);
  if (path.isEmpty()) return HostResult::failure(error);
  QString tmp = dir + QLatin1Char('/') + QLatin1String(kSnapshotTempName);
  // Rename over the old file instead of deleting it first: a stop between a
  // delete and the rename would leave no snapshot at all. The file's time is
  // the moment its values were taken, so it compares with the store's commits.
  QString e = replaceFileContents(path, tmp, QByteArray(text.data(), qsizetype(text.size())), takenAtMs);
  if (!e.isEmpty()) return HostResult::failure(e);
  return HostResult::success(nullptr);
}

SnapshotStore::SnapshotStore(QString dir, QObject* parent) : QObject(parent), dir_(std::move(dir)) {
  worker_.setMaxThreadCount(1);  // one thread: saves reach the disk in order
}

SnapshotStore::~SnapshotStore() { worker_.waitForDone(); }

void SnapshotStore::post(std::function<HostResult()> work, HostCallback done) {
  // The destructor waits for the worker, so `this` outlives every job.
  worker_.start([this, work = std::move(work), done = std::move(done)]() mutable {
    HostResult r = work();
    QMetaObject::invokeMethod(
        this,
        [done = std::move(done), r = std::move(r)]() mutable {
          if (done) done(std::move(r));
        },
        Qt::QueuedConnection);
  });
}

void SnapshotStore::load(HostCallback done) {
  QString dir = dir_;
  post([dir] { return loadSnapshotFile(dir); }, std::move(done));
}

void SnapshotStore::save(std::string text, std::optional<qint64> takenAtMs, HostCallback done) {
  QString dir = dir_;
  post([dir, text = std::move(text), takenAtMs] { return saveSnapshotFile(dir, text, takenAtMs); }, std::move(done));
}

bool SnapshotStore::waitForIdle(int timeoutMs) { return worker_.waitForDone(timeoutMs); }

}  // namespace lunobe
