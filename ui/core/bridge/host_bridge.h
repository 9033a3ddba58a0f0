#pragma once
// The one way a view reaches the host: commands and the window facilities of
// its own window. Every operation is harmless when its mode is missing.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include "host_api.h"
#include "json.h"

namespace lunobe {

class HostBridge : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Each window's bridge is made by the host.")
  Q_PROPERTY(bool hostPresent READ hostPresent CONSTANT)
  Q_PROPERTY(bool mobilePlatform READ mobilePlatform CONSTANT)
  Q_PROPERTY(bool desktopMode READ desktopMode CONSTANT)
  Q_PROPERTY(QString windowLabel READ windowLabel CONSTANT)
  Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY pageTitleChanged)
  Q_PROPERTY(bool documentFullScreen READ documentFullScreen NOTIFY documentFullScreenChanged)

 public:
  HostBridge(QString windowLabel, HostApi* api, QObject* parent = nullptr);

  bool hostPresent() const { return api_ != nullptr; }
  bool mobilePlatform() const { return false; }
  bool desktopMode() const { return hostPresent() && !mobilePlatform(); }
  QString windowLabel() const { return label_; }
  QString pageTitle() const { return pageTitle_; }
  bool documentFullScreen() const { return documentFullScreen_; }
  HostApi* api() const { return api_; }

  // Snapshot commands (need only the host). `done` gets the parsed snapshot,
  // or nothing, and the file's time (ms since the epoch, 0 when unknown);
  // failures are logged and give nothing.
  // The snapshot's text as the host read it (nothing when there is none or
  // it could not be read), and its file's time; the caller parses it.
  void loadSnapshotText(std::function<void(std::optional<std::string>, qint64 fileTime)> done);
  // `takenAtMs`: when the snapshot's values were taken. `done` gets the
  // host's answer; a failure is logged.
  void saveSnapshot(const Json& snapshot, std::function<void(HostResult)> done = {});
  void saveSnapshotText(std::string text, qint64 takenAtMs, std::function<void(HostResult)> done = {});

  // Window commands: true when sent (desktop mode), false otherwise. A host
  // error reaches `done` when one is given.
  bool showFloatingWindow(HostCallback done);
  Q_INVOKABLE bool showFloatingWindow() { return showFloatingWindow(HostCallback()); }
  Q_INVOKABLE bool hideFloatingWindow();
  Q_INVOKABLE bool hideReminderWindow();
  Q_INVOKABLE bool showReminderWindow();
  Q_INVOKABLE bool showMainWindow();
  Q_INVOKABLE bool showCompanionWindow();
  Q_INVOKABLE bool hideCompanionWindow();
  Q_INVOKABLE void setDisplayName(const QString& name);
  Q_INVOKABLE void startWindowDrag();
  Q_INVOKABLE void setFloatingSize(const QString& size);
  Q_INVOKABLE void setCompanionSize(bool expanded);
  Q_INVOKABLE bool toggleFullScreen();
  Q_INVOKABLE bool setFullScreen(bool on);
  Q_INVOKABLE QString hostFileAddress(const QString& path);
  void pickMusicFiles(std::function<void(QStringList)> done);

 signals:
  void pageTitleChanged();
  void documentFullScreenChanged();

 private:
  bool toggleWindow(const char* command, bool visible, HostCallback done = {});
  void setDocumentFullScreen(bool on);

  QString label_;
  HostApi* api_;
  QString pageTitle_ = QStringLiteral("Lunobe");
  bool documentFullScreen_ = false;
};

}  // namespace lunobe
