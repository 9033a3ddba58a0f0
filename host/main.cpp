// Lunobe: one process, four windows, a tray icon.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QtPlugin>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

#include "host.h"
#include "paths.h"
#include "root_registry.h"
#include "single_instance.h"

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)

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

  // store opened here: the store opens lunobe::storeDatabasePath() before any
  // root is created, and flushes on lunobe::Host::aboutToQuit (and after exec).

  lunobe::defineCoreRoots();

  lunobe::HostOptions options;
  options.importPaths = {QStringLiteral(LUNOBE_QML_IMPORT_DIR), QCoreApplication::applicationDirPath() + "/qml",
                         QCoreApplication::applicationDirPath()};
  lunobe::Host host(options);
  QObject::connect(&instance, &lunobe::SingleInstance::showRequested, &host, &lunobe::Host::showMainFromOutside);

  QString error;
  if (!host.start(&error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return fail();
  }
  int code = app.exec();
  // store flushed here as well (a quit that did not come through the tray).
  return code;
}
