/*
 * Lets one process hold a lock on the data folder and gives later starts a local socket to reach
 * it. The constructor only derives names; claim() takes the lock and then listens. A process told
 * Taken can call notifyRunning(), whose request the holder turns into showRequested(). Both sides
 * must use the same user and folder, since the socket name is a hash of the two. The lock alone
 * decides ownership: a failed listen is logged and the claim stands.
 */
#include "single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QtDebug>

#include "durable_file.h"

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lunobe {
namespace {

QString userId() {
#ifdef Q_OS_WIN
  return qEnvironmentVariable("USERDOMAIN") + QLatin1Char('\\') + qEnvironmentVariable("USERNAME");
#else
  return QString::number(::getuid());
#endif
}

constexpr QByteArrayView kShowRequest = "show\n";

}  // namespace

SingleInstance::SingleInstance(const QString& dataDir, QObject* parent)
    : QObject(parent), dir_(QDir::cleanPath(QDir(dataDir).absolutePath())) {
  // Hashing keeps path separators out of the socket name and its length fixed: 7 characters of
  // prefix plus 24 hex digits make 31, whatever the folder.
  QByteArray key = (userId() + QLatin1Char('|') + dir_).toUtf8();
  name_ = QStringLiteral("lunobe-") +
          QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

SingleInstance::~SingleInstance() {
  // The socket goes before the lock. The other way round, a new holder could already be listening
  // under this name when close() removes the socket file.
  if (server_) server_->close();
#ifndef Q_OS_WIN
  if (lockFd_ >= 0) ::close(lockFd_);
#endif
}

SingleInstance::Claim SingleInstance::claim(QString* error) {
  // A repeated claim must stop here: a second descriptor on the lock file would conflict with the
  // one this object already holds.
  if (server_) return Claim::Claimed;
  auto unavailable = [&](const QString& why) {
    if (error) *error = why;
    return Claim::Unavailable;
  };
  const QString made = makeDirectories(dir_);
  if (!made.isEmpty()) return unavailable(QStringLiteral("the data folder %1 cannot be used: %2").arg(dir_, made));
  const QString path = dir_ + QStringLiteral("/.instance.lock");
#ifdef Q_OS_WIN
  lock_ = std::make_unique<QLockFile>(path);
  lock_->setStaleLockTime(0);  // stale only when its process is gone
  if (!lock_->tryLock(0)) {
    // Read before reset() destroys the lock object. LockFailedError means another holder; other
    // errors say nothing about who holds it.
    const bool held = lock_->error() == QLockFile::LockFailedError;
    lock_.reset();
    if (held) return Claim::Taken;
    return unavailable(QStringLiteral("the lock file %1 cannot be opened").arg(path));
  }
#else
  // The kernel drops the lock with the process, so a lock left by a process
  // that died never blocks; and nothing is synced to disk at start. A lock
  // file that can only be read still locks.
  const QByteArray name = QFile::encodeName(path);
  // O_CLOEXEC keeps a started program from inheriting the descriptor and holding the lock after
  // this process ends. O_NONBLOCK keeps the read-only attempt below from waiting on a FIFO.
  int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st;
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = -1;
    errno = EISDIR;
  }
  if (fd < 0)
    return unavailable(QStringLiteral("the lock file %1 cannot be opened: %2")
                           .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close() may overwrite errno.
    const int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return Claim::Taken;
    return unavailable(
        QStringLiteral("the lock file %1 cannot be locked: %2").arg(path, QString::fromLocal8Bit(std::strerror(e))));
  }
  lockFd_ = fd;
  // The pid is only for people looking at the folder.
  const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
  // Truncating first matters: "678\n" written over "12345\n" would leave "5\n" behind. On a
  // read-only descriptor this fails, the pid is skipped and the lock still holds.
  if (::ftruncate(fd, 0) == 0) [[maybe_unused]]
    auto written = ::write(fd, pid.constData(), size_t(pid.size()));
#endif
  // Holding the lock, any socket of that name belongs to a process that died.
  QLocalServer::removeServer(name_);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name_)) qWarning().noquote() << "single instance:" << server_->errorString();
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      auto check = [this, s] {
        if (s->property("handled").toBool()) return;
        // peek() leaves the bytes buffered, so a request that arrives in pieces is matched once
        // complete. It would also match again on later data, hence the "handled" mark.
        if (s->peek(64).contains(kShowRequest)) {
          s->setProperty("handled", true);
          emit showRequested();
        }
      };
      connect(s, &QLocalSocket::readyRead, this, check);
      // The request may have arrived before readyRead was connected.
      check();
    }
  });
  return Claim::Claimed;
}

bool SingleInstance::notifyRunning(int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  do {
    QLocalSocket socket;
    socket.connectToServer(name_);
    // With 2000 ms left an attempt gets 500, with 120 left it gets 120, and with none left 1, so
    // even a timeout of 0 makes one attempt.
    if (socket.waitForConnected(int(qMax<qint64>(1, qMin<qint64>(500, deadline.remainingTime()))))) {
      socket.write(kShowRequest.data(), kShowRequest.size());
      bool sent = socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())));
      socket.disconnectFromServer();
      if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(500);
      return sent;
    }
    // The running process may still be on its way to listening.
    QThread::msleep(100);
  } while (!deadline.hasExpired());
  return false;
}

}  // namespace lunobe
