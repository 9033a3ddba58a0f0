#include "snapshot_flow.h"

#include <QDateTime>
#include <QDebug>

#include <algorithm>
#include <memory>

#include "records.h"
#include "shutdown.h"

namespace lunobe {

SnapshotFlow::SnapshotFlow(Store& store, HostBridge* bridge, Parts parts, QObject* parent)
    : QObject(parent), store_(store), bridge_(bridge), parts_(std::move(parts)) {
  // One thread: snapshots leave in the order they were taken; the one read at
  // start is made ready here too.
  pool_.setMaxThreadCount(1);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &SnapshotFlow::saveNow);
  retry_.setSingleShot(true);
  connect(&retry_, &QTimer::timeout, this, &SnapshotFlow::saveNow);
  quitHook_ = addQuitHook([this](QDeadlineTimer deadline) { finish(deadline); });
}

SnapshotFlow::~SnapshotFlow() {
  removeQuitHook(quitHook_);
  pool_.waitForDone();
}

void SnapshotFlow::start(std::function<void()> loaded) {
  if (!bridge_) {
    loaded_ = true;
    loaded();
    changed();
    return;
  }
  loadedCallback_ = std::move(loaded);
  QPointer<SnapshotFlow> self(this);
  const AreaValues atStart = parts_.values();
  bridge_->loadSnapshotText([self, atStart](std::optional<std::string> text, qint64 fileTime) {
    if (!self) return;
    if (!text) {
      self->finishLoading(false);
      return;
    }
    if (fileTime < self->store_.lastCommitAtOpen()) {
      // The store committed changes after this snapshot's values were taken.
      qInfo().noquote() << "state.json is older than the store's last commit: the store's areas stand";
      self->finishLoading(true);
      return;
    }
    // Parsing and repairing a large workspace takes a while: not on the UI thread.
    auto owned = std::make_shared<std::string>(std::move(*text));
    self->pool_.start([self, owned, prepare = self->parts_.prepare, atStart] {
      // A field nested too deep reads as absent; the rest of the snapshot loads.
      std::optional<Json> snap = tryParseDocument(*owned);
      *owned = std::string();
      auto prepared = std::make_shared<PreparedAreas>();
      if (snap)
        *prepared = prepare(*snap);
      else
        qWarning().noquote() << QStringLiteral("无法读取Lunobe本地快照") << "the snapshot is not JSON";
      const bool ok = snap.has_value();
      snap.reset();
      QMetaObject::invokeMethod(
          self.data(),
          [self, prepared, ok, atStart] {
            if (!self) return;
            if (ok) self->parts_.apply(std::move(*prepared), atStart);
            self->finishLoading(false);
          },
          Qt::QueuedConnection);
    });
  });
}

void SnapshotFlow::finishLoading(bool saveAtOnce) {
  loaded_ = true;
  if (loadedCallback_) std::exchange(loadedCallback_, nullptr)();
  // Being loaded counts as a change: a first save follows.
  if (saveAtOnce)
    saveNow();
  else
    changed();
}

void SnapshotFlow::changed() {
  if (!loaded_) return;
  if (!timer_.isActive()) burst_.start();
  // A burst of changes cannot put the save off without bound.
  const qint64 left = kBurstCapMs - burst_.elapsed();
  timer_.start(int(std::clamp<qint64>(left, 0, kDelayMs)));
}

void SnapshotFlow::saveNow() {
  timer_.stop();
  retry_.stop();
  if (!bridge_ || !bridge_->hostPresent()) return;
  // Only shared pointers are taken here; the text is made on the snapshot thread.
  AreaValues values = parts_.values();
  send(std::move(values), QDateTime::currentMSecsSinceEpoch());
}

void SnapshotFlow::send(AreaValues values, qint64 takenAt) {
  const quint64 seq = ++sent_;
  const std::string updatedAt = nowIso();
  QPointer<SnapshotFlow> self(this);
  pool_.start([values = std::move(values), updatedAt, takenAt, seq, self] {
    auto text = std::make_shared<std::string>(buildSnapshotText(values, updatedAt));
    QMetaObject::invokeMethod(
        self.data(),
        [self, text, takenAt, seq] {
          // A text overtaken by a newer one (the one written at quit) stays home.
          if (!self || !self->bridge_ || seq <= self->answered_ || seq < self->quitSeq_) return;
          self->bridge_->saveSnapshotText(std::move(*text), takenAt, [self, seq](HostResult r) {
            if (self) self->answered(seq, r);
          });
        },
        Qt::QueuedConnection);
  });
}

void SnapshotFlow::answered(quint64 seq, const HostResult& r) {
  if (seq >= answered_) {
    answered_ = seq;
    const bool fail = !r.ok();
    const QString error = fail ? QStringLiteral("无法保存Lunobe本地快照：") + r.error : QString();
    if (fail) {
      // Changes since the last save are not in the file: try again, less and less often.
      if (!timer_.isActive()) retry_.start(retryMs_);
      retryMs_ = std::min(retryMs_ * 2, 30000);
    } else {
      retryMs_ = 1000;
    }
    if (fail != failing_ || error != error_) {
      failing_ = fail;
      error_ = error;
      emit healthChanged();
    }
  }
  emit saved();
}

void SnapshotFlow::finish(QDeadlineTimer deadline) {
  timer_.stop();
  retry_.stop();
  // Nothing is saved before the snapshot was loaded (it might replace the areas yet).
  if (!loaded_ || !bridge_ || !bridge_->hostPresent()) return;
  pool_.waitForDone(int(std::clamp<qint64>(deadline.remainingTime(), 0, 60000)));
  const qint64 takenAt = QDateTime::currentMSecsSinceEpoch();
  const quint64 seq = ++sent_;
  quitSeq_ = seq;
  std::string text = buildSnapshotText(parts_.values(), nowIso());
  QPointer<SnapshotFlow> self(this);
  bridge_->saveSnapshotText(std::move(text), takenAt, [self, seq](HostResult r) {
    if (self) self->answered(seq, r);
  });
}

bool SnapshotFlow::waitForWork(int timeoutMs) { return pool_.waitForDone(timeoutMs); }

}  // namespace lunobe
