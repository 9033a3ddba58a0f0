// Lunobe: one process, four windows, a tray icon.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QQuickView>
#include <QSystemTrayIcon>
#include <QtPlugin>
#include <QtQml/QQmlExtensionPlugin>

#include <atomic>
#include <chrono>
#include <memory>
#include <cstdio>

#include "host.h"
#include "paths.h"
#include "root_registry.h"
#include "single_instance.h"
#include "platform.h"
#include "store.h"
#include "tasks.h"

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_TasksPlugin)

namespace {

int fail() {
  std::fprintf(stderr, "error while running Lunobe\n");
  return 1;
}

// For start-up timing: with LUNOBE_FIRST_FRAME_FD set, the first frame of
// `window` on screen writes "frame <ms>\n" to that descriptor, ms on the
// monotonic clock (the one the timing harness reads).
void reportFirstFrame(QQuickWindow* window) {
  bool ok = false;
  const int fd = qEnvironmentVariableIntValue("LUNOBE_FIRST_FRAME_FD", &ok);
  if (!ok || !window) return;
  auto done = std::make_shared<std::atomic_bool>(false);
  // Direct: frameSwapped comes from the render thread, right after the swap.
  QObject::connect(
      window, &QQuickWindow::frameSwapped, window,
      [fd, done] {
        if (done->exchange(true)) return;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
        QFile out;
        if (out.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
          out.write("frame " + QByteArray::number(ms, 'f', 3) + '\n');
      },
      Qt::DirectConnection);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lunobe"));
  QApplication::setApplicationVersion(QStringLiteral(LUNOBE_VERSION));
  QApplication::setOrganizationName(QStringLiteral("quillbay"));
  QApplication::setOrganizationDomain(QStringLiteral("quillbay.com"));
  QApplication::setDesktopFileName(QString::fromLatin1(lunobe::kAppIdentifier));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/app-icon.png")));

  QFont font = QApplication::font();
  font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("Noto Sans")});
  QApplication::setFont(font);

  // One workspace per data folder: a later start shows the running one.
  lunobe::SingleInstance instance(lunobe::localDataDir());
  if (!instance.claim()) {
    if (instance.notifyRunning()) return 0;
    std::fprintf(stderr, "Lunobe is already running but did not answer\n");
    return 1;
  }

  // The store opens before any root reads from it.
  QString movedAside, storeError;
  if (!lunobe::Store::shared().open(lunobe::storeDatabasePath(), &movedAside, &storeError))
    std::fprintf(stderr, "store unavailable, working in memory: %s\n", qPrintable(storeError));
  else if (!movedAside.isEmpty())
    std::fprintf(stderr, "an unreadable store was kept as %s\n", qPrintable(movedAside));

  lunobe::defineCoreRoots();
  lunobe::tasks::defineTasks();

  lunobe::HostOptions options;
  options.importPaths = {QStringLiteral(LUNOBE_QML_IMPORT_DIR), QCoreApplication::applicationDirPath() + "/qml",
                         QCoreApplication::applicationDirPath()};
  lunobe::Host host(options);
  QObject::connect(&instance, &lunobe::SingleInstance::showRequested, &host, &lunobe::Host::showMainFromOutside);

  // Everything written so far reaches the disk before the process ends.
  QObject::connect(&host, &lunobe::Host::aboutToQuit, [] { lunobe::Store::shared().flush(); });

  QString error;
  if (!host.start(&error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return fail();
  }
  reportFirstFrame(host.window(QStringLiteral("main")));
  // System notifications go through the tray (desktop notifications on Linux).
  lunobe::setNotifier([&host](const QString& title, const QString& body) {
    if (QSystemTrayIcon* tray = host.trayIcon()) tray->showMessage(title, body, QIcon(QStringLiteral(":/app-icon.png")));
  });

  int code = app.exec();
  lunobe::setNotifier({});
  lunobe::Store::shared().flush();
  return code;
}
