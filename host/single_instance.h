#pragma once
// One workspace per user and data folder: a second start hands over to the
// running process (which shows its main window) and ends.
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace lunobe {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // `dataDir` is the folder whose workspace is guarded (holds the lock file).
  explicit SingleInstance(const QString& dataDir, QObject* parent = nullptr);
  ~SingleInstance() override;

  enum class Claim {
    Claimed,      // this process is the only one, and listens for later starts
    Taken,        // another process holds the workspace
    Unavailable,  // the lock cannot be opened: no one can tell who holds it
  };
  // A lock or socket left by a process that died is taken over. Anything but
  // Claimed means this process must not write the workspace: it hands over to
  // the running one or ends (`error` says why when Unavailable).
  Claim claim(QString* error = nullptr);
  // From a later start: asks the running process to show its main window.
  // Waits at most `timeoutMs` for it to listen; true when the request went out.
  bool notifyRunning(int timeoutMs = 5000);

  QString serverName() const { return name_; }

 signals:
  void showRequested();

 private:
  QString dir_;
  QString name_;
#ifdef Q_OS_WIN
  std::unique_ptr<QLockFile> lock_;
#else
  int lockFd_ = -1;  // holds an flock for the life of the process
#endif
  QLocalServer* server_ = nullptr;
};

}  // namespace lunobe
