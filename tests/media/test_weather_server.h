#pragma once
// A local HTTP server for the weather tests: it answers each path with a
// recorded answer and keeps every request target it was sent.
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <utility>
#include <vector>

namespace lunobe::test {

struct Served {
  enum Mode {
    Whole,         // status, headers and the whole body, then close
    NeverEnds,     // headers and half the body, then nothing
    HugeDeclared,  // a Content-Length above the limit, then nothing
    HugeStreamed,  // no length: a forecast padded past the limit, then close
    Held,          // the whole answer, once the test calls release()
  };
  int status = 200;
  QByteArray body;
  Mode mode = Whole;
};

class WeatherServer : public QObject {
 public:
  WeatherServer() {
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] { accept(); });
    server_.listen(QHostAddress::LocalHost);
  }
  QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort())); }

  // The answer for a path ("/v1/search", "/v1/forecast").
  void serve(const QString& path, Served answer) { answers_[path] = std::move(answer); }
  // Every request target ("/v1/search?name=..."), in order.
  QStringList targets;
  int count(const QString& path) const {
    int n = 0;
    for (const QString& t : targets)
      if (QUrl(t).path() == path) ++n;
    return n;
  }
  QString lastQuery(const QString& path) const {
    for (auto it = targets.crbegin(); it != targets.crend(); ++it)
      if (QUrl(*it).path() == path) return QUrl(*it).query(QUrl::FullyEncoded);
    return {};
  }

  // Sends the answers held so far.
  void release() {
    for (auto& [socket, bytes] : held_)
      if (socket) {
        socket->write(bytes);
        socket->disconnectFromHost();
      }
    held_.clear();
  }

  // An address where nothing listens: connecting is refused.
  static QUrl refusing() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
  }

 private:
  void accept() {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
      s->setParent(this);
      QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
    }
  }
  void read(QTcpSocket* s) {
    QByteArray& buffer = buffers_[s];
    buffer += s->readAll();
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QList<QByteArray> line = buffer.left(buffer.indexOf("\r\n")).split(' ');
    buffer.clear();
    const QString target = line.size() > 1 ? QString::fromLatin1(line[1]) : QString();
    targets << target;
    const Served answer = answers_.value(QUrl(target).path(), Served{404, "{}", Served::Whole});
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) +
                      " Answer\r\n"
                      "Content-Type: application/json; charset=utf-8\r\nConnection: close\r\n";
    switch (answer.mode) {
      case Served::Whole:
        s->write(head + "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body);
        s->disconnectFromHost();
        break;
      case Served::Held:
        held_.emplace_back(
            s, head + "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body);
        break;
      case Served::NeverEnds:
        s->write(head + "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n" +
                 answer.body.left(answer.body.size() / 2));
        break;
      case Served::HugeDeclared:
        s->write(head + "Content-Length: 2000000\r\n\r\n{\"results\":[");
        break;
      case Served::HugeStreamed:
        // A usable forecast, were it not for its size.
        s->write(head + "\r\n{\"current\":{\"temperature_2m\":1,\"weather_code\":0},\"padding\":\"");
        s->write(QByteArray(1100 * 1024, 'x') + "\"}");
        s->disconnectFromHost();
        break;
    }
  }

  QTcpServer server_;
  QHash<QString, Served> answers_;
  QHash<QTcpSocket*, QByteArray> buffers_;
  std::vector<std::pair<QPointer<QTcpSocket>, QByteArray>> held_;
};

}  // namespace lunobe::test
