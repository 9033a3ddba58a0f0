#include "single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QtDebug>

#include "durable_file.h"

#ifndef Q_OS_WIN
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
  QByteArray key = (userId() + QLatin1Char('|') + dir_).toUtf8();
  name_ = QStringLiteral("lunobe-") +
          QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
}

bool SingleInstance::claim() {
  if (server_) return true;
  if (makeDirectories(dir_).isEmpty()) {
    lock_ = std::make_unique<QLockFile>(dir_ + QStringLiteral("/.instance.lock"));
    lock_->setStaleLockTime(0);  // stale only when its process is gone
    if (!lock_->tryLock(0)) {
      lock_.reset();
      return false;
    }
  }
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
        if (s->peek(64).contains(kShowRequest)) {
          s->setProperty("handled", true);
          emit showRequested();
        }
      };
      connect(s, &QLocalSocket::readyRead, this, check);
      check();
    }
  });
  return true;
}

bool SingleInstance::notifyRunning(int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  do {
    QLocalSocket socket;
    socket.connectToServer(name_);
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
