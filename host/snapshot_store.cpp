#include "snapshot_store.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include "durable_file.h"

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
  if (!QFileInfo::exists(path)) return HostResult::success(nullptr);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return HostResult::failure(file.errorString());
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return HostResult::failure(file.errorString());
  std::string text(bytes.constData(), size_t(bytes.size()));
  if (!isValidUtf8(text)) return HostResult::failure(QStringLiteral("stream did not contain valid UTF-8"));
  return HostResult::success(Json(std::move(text)));
}

HostResult saveSnapshotFile(const QString& dir, const std::string& text) {
  QString error;
  QString path = resolve(dir, kSnapshotFileName, &error);
  if (path.isEmpty()) return HostResult::failure(error);
  QString tmp = dir + QLatin1Char('/') + QLatin1String(kSnapshotTempName);
  // Rename over the old file instead of deleting it first: a stop between a
  // delete and the rename would leave no snapshot at all.
  QString e = replaceFileContents(path, tmp, QByteArray(text.data(), qsizetype(text.size())));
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
        this, [done = std::move(done), r = std::move(r)]() mutable { if (done) done(std::move(r)); },
        Qt::QueuedConnection);
  });
}

void SnapshotStore::load(HostCallback done) {
  QString dir = dir_;
  post([dir] { return loadSnapshotFile(dir); }, std::move(done));
}

void SnapshotStore::save(std::string text, HostCallback done) {
  QString dir = dir_;
  post([dir, text = std::move(text)] { return saveSnapshotFile(dir, text); }, std::move(done));
}

void SnapshotStore::waitForIdle() { worker_.waitForDone(); }

}  // namespace lunobe
