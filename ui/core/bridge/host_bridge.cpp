/*
 * Sends a view's requests to the host as named commands with JSON arguments, or as window calls
 * under the view's own label. Without a host nothing is sent: snapshot calls and the file picker
 * answer their callback at once, window commands return false, and full screen becomes a flag kept
 * here. With a host, command answers come later on the UI thread, and their handlers hold only the
 * caller's callback, never this object.
 */
#include "host_bridge.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QPointer>

namespace lunobe {

HostBridge::HostBridge(QString windowLabel, HostApi* api, QObject* parent)
    : QObject(parent), label_(std::move(windowLabel)), api_(api) {}

// `done` runs once on every path: before this returns when there is no host, later otherwise.
// Callers must cope with both orders.
void HostBridge::loadSnapshotText(std::function<void(std::optional<std::string>, qint64)> done) {
  if (!api_) {
    done(std::nullopt, 0);
    return;
  }
  api_->invoke(QStringLiteral("load_state"), Json::object(), [done](HostResult r) {
    if (!r.ok()) {
      qWarning().noquote() << QStringLiteral("无法读取Lunobe本地快照") << r.error;
      done(std::nullopt, 0);
      return;
    }
    // Null and an empty text both mean that no snapshot exists yet, so nothing is logged.
    if (r.value.is_null() || (r.value.is_string() && r.value.get_ref<const std::string&>().empty())) {
      done(std::nullopt, 0);
      return;
    }
    if (!r.value.is_string()) {
      qWarning().noquote() << QStringLiteral("无法读取Lunobe本地快照") << "unexpected answer";
      done(std::nullopt, 0);
      return;
    }
    // The result belongs to this handler, so the text, which can be large, is moved out instead of
    // copied.
    done(std::move(r.value.get_ref<std::string&>()), r.modifiedMs);
  });
}

// Stamps the snapshot with the present time; a caller whose values are older must use
// saveSnapshotText() and pass their own time.
void HostBridge::saveSnapshot(const Json& snapshot, std::function<void(HostResult)> done) {
  saveSnapshotText(stringify(snapshot), QDateTime::currentMSecsSinceEpoch(), std::move(done));
}

// Having no host counts as success, so a caller without one does not see a failed save.
void HostBridge::saveSnapshotText(std::string text, qint64 takenAtMs, std::function<void(HostResult)> done) {
  if (!api_) {
    if (done) done(HostResult::success());
    return;
  }
  Json args = Json::object();
  args["state"] = std::move(text);
  // A time of zero or less counts as unknown and is left out of the command.
  if (takenAtMs > 0) args["takenAt"] = takenAtMs;
  api_->invoke(QStringLiteral("save_state"), std::move(args), [done](HostResult r) {
    if (!r.ok()) qWarning().noquote() << QStringLiteral("无法保存Lunobe本地快照") << r.error;
    if (done) done(std::move(r));
  });
}

// True means only that the command was sent; whether the host carried it out is known from `done`
// alone.
bool HostBridge::toggleWindow(const char* command, bool visible, HostCallback done) {
  if (!desktopMode()) return false;
  Json args = Json::object();
  args["visible"] = visible;
  api_->invoke(QString::fromLatin1(command), args, [done](HostResult r) {
    if (done) done(std::move(r));
  });
  return true;
}

bool HostBridge::showFloatingWindow(HostCallback done) {
  return toggleWindow("toggle_floating_window", true, std::move(done));
}
bool HostBridge::hideFloatingWindow() { return toggleWindow("toggle_floating_window", false); }
bool HostBridge::hideReminderWindow() { return toggleWindow("toggle_reminder_window", false); }
bool HostBridge::showReminderWindow() { return toggleWindow("toggle_reminder_window", true); }
bool HostBridge::showCompanionWindow() { return toggleWindow("toggle_companion_window", true); }
bool HostBridge::hideCompanionWindow() { return toggleWindow("toggle_companion_window", false); }

bool HostBridge::showMainWindow() {
  if (!desktopMode()) return false;
  api_->invoke(QStringLiteral("show_main_window"), Json::object(), [](HostResult) {});
  return true;
}

// An empty name shows as "Lunobe" in the page title, but the host receives the empty name itself.
// The title also changes without a host.
void HostBridge::setDisplayName(const QString& name) {
  QString title = name.isEmpty() ? QStringLiteral("Lunobe") : name;
  if (title != pageTitle_) {
    pageTitle_ = title;
    emit pageTitleChanged();
  }
  if (!api_) return;
  Json args = Json::object();
  args["name"] = name.toStdString();
  api_->invoke(QStringLiteral("set_display_name"), args, [](HostResult r) {
    if (!r.ok()) qWarning().noquote() << QStringLiteral("无法同步自定义软件名称") << r.error;
  });
}

void HostBridge::startWindowDrag() {
  if (desktopMode()) api_->startWindowDrag(label_);
}

// Any text other than "compact" or "expanded" gives the 340 by 500 size.
void HostBridge::setFloatingSize(const QString& size) {
  if (!desktopMode()) return;
  if (size == QLatin1String("compact"))
    api_->setWindowSize(label_, 340, 92);
  else if (size == QLatin1String("expanded"))
    api_->setWindowSize(label_, 410, 720);
  else
    api_->setWindowSize(label_, 340, 500);
}

void HostBridge::setCompanionSize(bool expanded) {
  if (!desktopMode()) return;
  if (expanded)
    api_->setWindowSize(label_, 420, 510);
  else
    api_->setWindowSize(label_, 190, 250);
}

void HostBridge::setDocumentFullScreen(bool on) {
  if (documentFullScreen_ == on) return;
  documentFullScreen_ = on;
  emit documentFullScreenChanged();
}

// Asks the host for the present state each time, since the window may have changed by other means.
// documentFullScreen stays untouched in desktop mode.
bool HostBridge::toggleFullScreen() {
  if (desktopMode()) {
    bool next = !api_->isFullScreen(label_);
    api_->setFullScreen(label_, next);
    return next;
  }
  bool next = !documentFullScreen_;
  setDocumentFullScreen(next);
  return next;
}

bool HostBridge::setFullScreen(bool on) {
  if (desktopMode())
    api_->setFullScreen(label_, on);
  else
    setDocumentFullScreen(on);
  return on;
}

// Without a host the path comes back unchanged; with one, an empty answer means the file may not
// be read.
QString HostBridge::hostFileAddress(const QString& path) {
  if (!desktopMode()) return path;
  return api_->fileAddress(path);
}

void HostBridge::pickMusicFiles(std::function<void(QStringList)> done) {
  if (!desktopMode()) {
    done({});
    return;
  }
  api_->pickFiles(label_, QStringLiteral("选择音乐文件"),
                  {QStringLiteral("音乐文件 (*.mp3 *.flac *.wav *.m4a *.ogg *.aac)")}, std::move(done));
}

}  // namespace lunobe
