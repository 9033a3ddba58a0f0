// Lunobe: one process, four windows, a tray icon.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QSystemTrayIcon>
#include <QtPlugin>
#include <QtQml/QQmlExtensionPlugin>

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
  // System notifications go through the tray (desktop notifications on Linux).
  lunobe::setNotifier([&host](const QString& title, const QString& body) {
    if (QSystemTrayIcon* tray = host.trayIcon()) tray->showMessage(title, body, QIcon(QStringLiteral(":/app-icon.png")));
  });

  int code = app.exec();
  lunobe::setNotifier({});
  lunobe::Store::shared().flush();
  return code;
}
