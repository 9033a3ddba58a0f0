#pragma once
// A host over temporary folders, and a way to run one command to its answer.
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include "host.h"
#include "host_bridge.h"
#include "root_registry.h"

namespace lunobe::test {

// Roots that do nothing of their own, so the host's behaviour is seen alone.
inline void defineTestRoots() {
  const QUrl view(QStringLiteral("qrc:/host-test/TestView.qml"));
  for (const char* label : {"main", "floating", "reminder", "companion"})
    RootRegistry::define(QString::fromLatin1(label),
                         {[](HostBridge*, QObject* parent) -> QObject* { return new QObject(parent); }, view});
}

struct HostFixture {
  QTemporaryDir tmp;
  std::unique_ptr<Host> host;
  int exitCode = -1;

  HostOptions options(QStringList windows = {"main", "floating", "reminder", "companion"}) {
    HostOptions o;
    o.windows = windows;
    o.snapshotDir = tmp.path() + "/roaming/com.quillbay.personal";
    o.localDir = tmp.path() + "/local/com.quillbay.personal";
    o.showTray = false;
    o.exit = [this](int code) { exitCode = code; };
    return o;
  }

  Host& start(HostOptions o) {
    defineTestRoots();
    host = std::make_unique<Host>(std::move(o));
    QString error;
    bool ok = host->start(&error);
    if (!ok) qWarning() << "start failed:" << error;
    return *host;
  }
  Host& start(QStringList windows = {"main", "floating", "reminder", "companion"}) { return start(options(windows)); }
};

// Runs one command and waits for its answer. `answeredEarly` tells whether
// the answer came before invoke() returned.
struct Answer {
  std::optional<HostResult> result;
  bool answeredEarly = false;
};

inline void run(Host& host, const QString& command, const Json& args, Answer& out) {
  bool returned = false;
  out = Answer();
  host.invoke(command, args, [&out, &returned](HostResult r) {
    if (!returned) out.answeredEarly = true;
    out.result = std::move(r);
  });
  returned = true;
  QTRY_VERIFY_WITH_TIMEOUT(out.result.has_value(), 20000);
}

// Lets posted window operations run.
inline void settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace lunobe::test
