// Lunobe: one process, four windows, a tray icon.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QtPlugin>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifndef Q_OS_WIN
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

#include "command_line.h"
#include "desktop_notifier.h"
#include "host.h"
#include "listed_file_picker.h"
#include "main_root.h"
#include "media.h"
#include "paths.h"
#include "root_registry.h"
#include "single_instance.h"
#include "timing_probes.h"
#include "platform.h"
#include "settings_views.h"
#include "store.h"
#include "canvas.h"
#include "knowledge_root.h"
#include "tasks.h"
#include "assistant.h"
#include "todo_rules.h"
#include "weather.h"

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_TasksPlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_MediaPlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_KnowledgePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_AssistantPlugin)

namespace {

int fail() {
  std::fprintf(stderr, "error while running Lunobe\n");
  return 1;
}

#if defined(__GLIBC__)
// glibc's own M_TOP_PAD.
constexpr int kDefaultTopPad = 128 * 1024;
#endif

// The first OpenGL context of the process loads and sets up the driver
// (with a software rasterizer, its whole compiler). A throwaway context made
// on a worker thread takes that cost off the main window's creation and its
// first frame. It is on the way to that frame, so it runs at normal priority.
class DriverWarmUp {
 public:
  DriverWarmUp() {
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL) return;
    thread_.reset(QThread::create([] {
      QOffscreenSurface surface;
      surface.create();
      QOpenGLContext context;
      if (surface.isValid() && context.create() && context.makeCurrent(&surface)) context.doneCurrent();
    }));
    thread_->start();
  }
  ~DriverWarmUp() {
    if (thread_) thread_->wait();
  }
  DriverWarmUp(const DriverWarmUp&) = delete;
  DriverWarmUp& operator=(const DriverWarmUp&) = delete;

 private:
  std::unique_ptr<QThread> thread_;
};

#ifndef Q_OS_WIN
// SIGTERM (a session ending), SIGINT and SIGHUP quit as the tray's entry
// does. The handler only writes a byte; the event loop reads it and quits.
int signalPipe[2] = {-1, -1};

void onQuitSignal(int) {
  const char c = 1;
  [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
}

void quitOnSignals(lunobe::Host& host) {
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &host);
  QObject::connect(notifier, &QSocketNotifier::activated, &host, [&host] {
    char buf[16];
    while (::read(signalPipe[0], buf, sizeof buf) > 0) {
    }
    host.trayEntry(QStringLiteral("quit"));
  });
  struct sigaction sa {};
  sa.sa_handler = onQuitSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}
#endif

// Once main's first frame is up the heap goes back to growing (and shrinking)
// in the usual small steps, so memory freed later returns to the system; and
// what a page left behind is handed back once it is gone (a page of years of
// to-dos holds a lot, and the heap keeps freed memory that lies between
// memory still in use).
void restoreHeapStepsAfterFirstFrame(QQuickView* window, QObject* mainRoot) {
#if defined(__GLIBC__)
  if (auto* root = qobject_cast<lunobe::MainRoot*>(mainRoot)) {
    auto* trim = new QTimer(root);
    trim->setSingleShot(true);
    trim->setInterval(1500);  // the old page's objects are deleted on later turns
    QObject::connect(trim, &QTimer::timeout, [] { malloc_trim(0); });
    QObject::connect(root, &lunobe::MainRoot::currentPageChanged, trim, qOverload<>(&QTimer::start));
    // Reading the snapshot at start held its text and values for a moment.
    QObject::connect(root, &lunobe::MainRoot::snapshotLoadedChanged, trim, qOverload<>(&QTimer::start));
  }
  if (!window) return;
  auto done = std::make_shared<bool>(false);
  QObject::connect(
      window, &QQuickWindow::frameSwapped, window,
      [done] {
        if (*done) return;
        *done = true;
        mallopt(M_TOP_PAD, kDefaultTopPad);
        malloc_trim(0);
      },
      Qt::QueuedConnection);
#else
  Q_UNUSED(window);
  Q_UNUSED(mainRoot);
#endif
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Start-up allocates in many small steps while the graphics driver maps
  // itself in on another thread, and every growth of the heap takes the
  // address-space lock that both need. The heap grows in large steps
  // instead; untouched, the extra room costs no memory.
  mallopt(M_TOP_PAD, 64 << 20);
#endif
  // --help, --version and --autostart on|off end here, without a display.
  const lunobe::CommandLine cli = lunobe::parseCommandLine(argc, argv);
  if (auto code = lunobe::runCommandLineTask(cli, argc, argv, LUNOBE_VERSION)) return *code;

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lunobe"));
  QApplication::setOrganizationName(QStringLiteral("quillbay"));
  QApplication::setOrganizationDomain(QStringLiteral("quillbay.com"));

  // One workspace per data folder: a later start shows the running one.
  // Never a second writer: when the lock cannot be taken, or not even opened,
  // the running process is asked to show itself, or this one ends.
  lunobe::SingleInstance instance(lunobe::localDataDir());
  QString claimError;
  const auto claim = instance.claim(&claimError);
  if (claim != lunobe::SingleInstance::Claim::Claimed) {
    if (instance.notifyRunning()) return 0;
    if (claim == lunobe::SingleInstance::Claim::Taken)
      std::fprintf(stderr, "Lunobe is already running but did not answer\n");
    else
      std::fprintf(stderr, "Lunobe cannot start: %s\n", qPrintable(claimError));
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
  lunobe::assistant::defineAssistant();
  lunobe::media::defineMedia();
  lunobe::media::defineWeather();
  lunobe::defineSettingsAndGuide();
  lunobe::knowledge::defineKnowledge({lunobe::tasks::todoCalendarDate, lunobe::tasks::todoCalendarTime});
  lunobe::knowledge::defineCanvas();

  lunobe::HostOptions options;
  // The QML modules are compiled in; the engine finds them in the resources.
  // --hidden (the login entry's start): only the tray shows.
  options.startHidden = cli.hidden;
  options.picker = lunobe::pickerFromEnvironment();  // tests answer the open-file dialog
  lunobe::Host host(options);
  QObject::connect(&instance, &lunobe::SingleInstance::showRequested, &host, &lunobe::Host::showMainFromOutside);

  // Everything written so far reaches the disk before the process ends; a
  // store that cannot be written does not hold it up for long.
  QObject::connect(&host, &lunobe::Host::aboutToQuit, [] {
    if (!lunobe::Store::shared().flush(3000))
      std::fprintf(stderr, "quit: the store could not commit everything: %s\n",
                   qPrintable(lunobe::Store::shared().writeError()));
  });
#ifndef Q_OS_WIN
  quitOnSignals(host);
#endif

  // Loading the driver holds the process's library lock for tens of
  // milliseconds, and a plugin load or a new thread waits for it. So the
  // threads (store, engine, session bus) and the shell's QML plugins come
  // first; the views then compile and build while the driver loads.
  host.preloadModules({QStringLiteral("QtQuick"), QStringLiteral("QtQuick.Templates")});
  // The first view item with accessibility properties starts the platform's
  // accessibility bridge, and with it the session bus thread.
  QAccessible::isActive();
  DriverWarmUp warmUp;

  QApplication::setApplicationVersion(QStringLiteral(LUNOBE_VERSION));
  QApplication::setDesktopFileName(QString::fromLatin1(lunobe::kAppIdentifier));
  QApplication::setWindowIcon(lunobe::appIcon());

  // Only families this machine has: an absent one is looked up again for
  // every script of every text.
  QStringList families;
  for (const char* f : {"Segoe UI", "Microsoft YaHei", "Noto Sans CJK SC", "Noto Sans"})
    if (QFontDatabase::hasFamily(QString::fromLatin1(f))) families << QString::fromLatin1(f);
  QFont font = QApplication::font();
  if (!families.isEmpty()) font.setFamilies(families);
  QApplication::setFont(font);
  // The system's own glyphs: crisp at the small sizes the views use, and no
  // distance fields to build for thousands of CJK glyphs at start.
  QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);

  QString error;
  if (!host.start(&error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return fail();
  }
  lunobe::host::reportStartTimes(host.window(QStringLiteral("main")));
  restoreHeapStepsAfterFirstFrame(host.window(QStringLiteral("main")), host.root(QStringLiteral("main")));
#if defined(__GLIBC__)
  // Waiting in the tray there is no first frame to wait for.
  if (cli.hidden) QTimer::singleShot(0, [] { mallopt(M_TOP_PAD, kDefaultTopPad); });
#endif
  lunobe::host::reportFrames();
  // System notifications: the desktop's notification service, else the tray's balloon.
  lunobe::host::DesktopNotifier notifier([&host](const QString& title, const QString& body) {
    if (QSystemTrayIcon* tray = host.trayIcon()) tray->showMessage(title, body, lunobe::appIcon());
  });
  lunobe::setNotifier([&notifier](const QString& title, const QString& body) { notifier.show(title, body); });

  int code = app.exec();
  lunobe::setNotifier({});
  lunobe::Store::shared().flush(3000);
  return code;
}
