#include "host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMetaObject>
#include <QImageReader>
#include <QPixmap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>
#include <QtDebug>

#include "durable_file.h"
#include "host_bridge.h"
#include "paths.h"
#include "root_registry.h"
#include "shutdown.h"
#include "snapshot_store.h"

namespace lunobe {

QIcon appIcon() {
  // Kept for the whole run: a pixmap must not outlive the application object.
  static const QIcon* icon = [] {
    // Read as PNG only: a reader that may detect the format loads every image
    // plugin to ask it first.
    QImageReader reader(QStringLiteral(":/app-icon.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return new QIcon(QPixmap::fromImage(reader.read()));
  }();
  return *icon;
}

namespace {

const QString kMain = QStringLiteral("main");
const QString kFloating = QStringLiteral("floating");
const QString kReminder = QStringLiteral("reminder");
const QString kCompanion = QStringLiteral("companion");

QSize clampSize(QSize s, const WindowDefinition& d) {
  s = s.expandedTo(d.minimum);
  if (d.maximum) s = s.boundedTo(*d.maximum);
  return s;
}

bool onSomeScreen(const QRect& r) {
  for (QScreen* s : QGuiApplication::screens())
    if (s->availableGeometry().intersects(r)) return true;
  return false;
}

std::optional<bool> boolArg(const Json& args, const char* key) {
  if (!args.is_object()) return std::nullopt;
  auto it = args.find(key);
  if (it == args.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

std::optional<std::string> textArg(const Json& args, const char* key) {
  if (!args.is_object()) return std::nullopt;
  auto it = args.find(key);
  if (it == args.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

QString invalidArg(const QString& command, const char* key, const char* expected) {
  return QStringLiteral("invalid args `%1` for command `%2`: expected %3")
      .arg(QLatin1String(key), command, QLatin1String(expected));
}

}  // namespace

Host::Host(HostOptions options, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      scope_(options_.fileRoots ? FileScope(*options_.fileRoots) : FileScope()) {
  if (options_.snapshotDir.isEmpty()) options_.snapshotDir = snapshotDir();
  if (options_.localDir.isEmpty()) options_.localDir = localDataDir();
  if (!options_.exit) options_.exit = [](int code) { QCoreApplication::exit(code); };
  picker_ = options_.picker ? options_.picker : std::make_shared<DialogFilePicker>();
  snapshot_ = std::make_unique<SnapshotStore>(options_.snapshotDir);

  // Closing main only hides it; the process lives on in the tray.
  QGuiApplication::setQuitOnLastWindowClosed(false);

  engine_ = new QQmlEngine(this);
  engine_->addImportPath(QStringLiteral("qrc:/"));
  for (const QString& p : options_.importPaths) engine_->addImportPath(p);

  stateWriter_.setMaxThreadCount(1);
  stateTimer_.setSingleShot(true);
  stateTimer_.setInterval(options_.windowStateSaveDelayMs);
  connect(&stateTimer_, &QTimer::timeout, this, &Host::saveWindowStateLater);
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &Host::saveWindowStateNow);
}

Host::~Host() {
  stateTimer_.stop();
  stateWriter_.waitForDone();
  delete tray_;
  tray_ = nullptr;
  delete menu_;
  menu_ = nullptr;
  // Scenes first (they use roots and bridges), then roots, then bridges.
  for (auto& w : windows_) {
    if (w->view) w->view->removeEventFilter(this);
    delete w->scene;  // built but never shown
    delete w->component;
    delete w->view;
    w->view = nullptr;
  }
  for (auto& w : windows_) delete w->root;
  for (auto& w : windows_) delete w->bridge;
  windows_.clear();
  delete engine_;
  engine_ = nullptr;
  snapshot_.reset();  // finishes pending snapshot writes
}

QString Host::windowStatePath() const {
  if (options_.localDir.isEmpty()) return {};
  return options_.localDir + QLatin1Char('/') + QLatin1String(kWindowStateFileName);
}

Host::Window* Host::find(const QString& label) const {
  for (const auto& w : windows_)
    if (w->def->label == label) return w.get();
  return nullptr;
}

Host::Window* Host::findByView(QObject* view) const {
  for (const auto& w : windows_)
    if (w->view == view) return w.get();
  return nullptr;
}

QQuickView* Host::window(const QString& label) const {
  Window* w = find(label);
  return w ? w->view : nullptr;
}
HostBridge* Host::bridge(const QString& label) const {
  Window* w = find(label);
  return w ? w->bridge : nullptr;
}
QObject* Host::root(const QString& label) const {
  Window* w = find(label);
  return w ? w->root : nullptr;
}
bool Host::sceneBuilt(const QString& label) const {
  Window* w = find(label);
  return w && w->sceneBuilt;
}

// ---------------------------------------------------------------- start

void Host::preloadModules(const QStringList& modules) {
  if (!options_.buildScenes || modules.isEmpty()) return;
  QByteArray text;
  for (const QString& m : modules) text += "import " + m.toUtf8() + '\n';
  text += "QtObject {}\n";
  QQmlComponent imports(engine_);
  imports.setData(text, QUrl());
  if (imports.isError()) qWarning().noquote() << "preloading QML modules:" << imports.errorString();
}

bool Host::start(QString* error) {
  if (started_) return true;
  started_ = true;
  remembered_ = readWindowStates(windowStatePath());

  std::vector<Window*> made;
  for (const WindowDefinition& def : windowDefinitions())
    if (options_.windows.contains(def.label)) made.push_back(&defineWindow(def));

  // The scenes of the windows shown at start are compiled and built before
  // any window exists: making the first window waits for the graphics
  // driver, which loads meanwhile.
  if (options_.buildScenes) {
    for (Window* w : made)
      if (w->def->shownWhenCreated && !options_.startHidden && !w->source.isEmpty())
        prepareScene(*w, std::make_unique<QQmlComponent>(engine_, w->source));
  }

  for (Window* w : made) createView(*w);

  // Setup step: only main stays on screen, whatever was remembered.
  for (const QString& label : {kFloating, kReminder, kCompanion})
    if (Window* w = find(label)) w->view->hide();
  QString trayError;
  if (!buildTray(&trayError)) {
    if (error) *error = trayError;
    return false;
  }
  return true;
}

Host::Window& Host::defineWindow(const WindowDefinition& def) {
  auto w = std::make_unique<Window>();
  w->def = &def;
  w->bridge = new HostBridge(def.label, this, this);
  if (auto rd = RootRegistry::find(def.label)) {
    if (rd->createRoot) w->root = rd->createRoot(w->bridge, this);
    w->source = rd->view;
  } else {
    qWarning().noquote() << "no root is defined for window" << def.label;
  }
  windows_.push_back(std::move(w));
  return *windows_.back();
}

void Host::prepareScene(Window& w, std::unique_ptr<QQmlComponent> component) {
  // A view that does not compile or build is left to the window's own
  // loading, which reports why.
  if (!component->isReady()) return;
  QObject* scene = component->createWithInitialProperties(sceneProperties(w));
  if (!qobject_cast<QQuickItem*>(scene)) {
    delete scene;
    return;
  }
  w.component = component.release();
  w.scene = scene;
}

void Host::createView(Window& w) {
  const WindowDefinition& def = *w.def;
  auto* view = new QQuickView(engine_, nullptr);
  w.view = view;
  view->setObjectName(def.label);
  view->setTitle(windowTitle(def, QString::fromLatin1(kProductName)));
  view->setIcon(appIcon());
  view->setResizeMode(QQuickView::SizeRootObjectToView);

  Qt::WindowFlags flags = def.taskbarButton ? Qt::Window : Qt::Tool;
  if (!def.decorated) flags |= Qt::FramelessWindowHint;
  if (def.alwaysOnTop) flags |= Qt::WindowStaysOnTopHint;
  if (!def.shadow) flags |= Qt::NoDropShadowWindowHint;
  view->setFlags(flags);

  if (def.transparent) {
    QSurfaceFormat fmt = view->format();
    fmt.setAlphaBufferSize(8);
    view->setFormat(fmt);
    view->setColor(Qt::transparent);
  }

  view->setMinimumSize(def.minimum);
  if (def.maximum) view->setMaximumSize(*def.maximum);

  applyRememberedState(w);
  view->installEventFilter(this);

  if (def.shownWhenCreated && !options_.startHidden) {
    buildScene(w);
    view->show();
    applyPendingStates(w);
    view->requestActivate();
  }
}

void Host::applyRememberedState(Window& w) {
  const WindowDefinition& def = *w.def;
  QQuickView* view = w.view;
  auto it = remembered_.constFind(def.label);
  const WindowState* s = it == remembered_.constEnd() ? nullptr : &*it;

  QRect geometry;
  if (s && s->geometry && onSomeScreen(*s->geometry)) {
    geometry = QRect(s->geometry->topLeft(), clampSize(s->geometry->size(), def));
  } else {
    QSize size = clampSize(def.size, def);
    geometry = QRect(QPoint(0, 0), size);
    if (def.centred) {
      if (QScreen* screen = QGuiApplication::primaryScreen())
        geometry.moveCenter(screen->availableGeometry().center());
    }
  }
  // Without a window manager's say, the user cannot resize a fixed window.
  if (!def.resizable) {
    view->setMinimumSize(geometry.size());
    view->setMaximumSize(geometry.size());
  }
  if (s || def.centred)
    view->setGeometry(geometry);
  else
    view->resize(geometry.size());
  w.normalGeometry = view->geometry();

  if (!s) return;
  view->setFlag(Qt::FramelessWindowHint, !s->decorated);
  Qt::WindowStates states;
  if (s->maximized) states |= Qt::WindowMaximized;
  if (s->fullScreen) states |= Qt::WindowFullScreen;
  view->setWindowStates(states);
  // Some platforms drop states set before the first show; apply them again then.
  w.pendingStates = states;
  // A remembered visible state is not applied: the setup step hides the three
  // small windows in the same turn, and main is always shown.
}

void Host::buildScene(Window& w) {
  if (w.sceneBuilt || !options_.buildScenes || w.source.isEmpty()) return;
  w.sceneBuilt = true;
  if (w.scene) {
    w.component->setParent(w.view);
    w.view->setContent(w.source, w.component, w.scene);
    w.component = nullptr;
    w.scene = nullptr;
    return;
  }
  w.view->setInitialProperties(sceneProperties(w));
  w.view->setSource(w.source);  // errors are logged by the view itself
}

QVariantMap Host::sceneProperties(const Window& w) const {
  return {{QStringLiteral("root"), QVariant::fromValue(w.root)},
          {QStringLiteral("bridge"), QVariant::fromValue<QObject*>(w.bridge)},
          {QStringLiteral("windowLabel"), w.def->label}};
}

bool Host::buildTray(QString* error) {
  const QIcon icon = appIcon();
  if (icon.isNull() || icon.availableSizes().isEmpty()) {
    *error = QStringLiteral("the tray icon could not be built: no application icon");
    return false;
  }
  menu_ = new QMenu();
  // Read out by assistive technology when the menu opens; never shown.
  menu_->setAccessibleName(QStringLiteral("Lunobe"));
  const std::pair<const char*, QString> entries[] = {
      {"open", QStringLiteral("打开Lunobe")},
      {"floating", QStringLiteral("显示悬浮待办")},
      {"companion", QStringLiteral("显示桌面灵宠")},
      {"quit", QStringLiteral("退出Lunobe")},
  };
  for (const auto& [id, label] : entries) {
    QAction* a = menu_->addAction(label);
    QString entryId = QString::fromLatin1(id);
    a->setObjectName(entryId);
    connect(a, &QAction::triggered, this, [this, entryId] { trayEntry(entryId); });
  }
  tray_ = new QSystemTrayIcon(icon, this);
  tray_->setToolTip(QStringLiteral("Lunobe"));
  tray_->setContextMenu(menu_);
  connect(tray_, &QSystemTrayIcon::activated, this, &Host::trayActivated);
  if (options_.showTray) showTrayAfterFirstFrame();
  return true;
}

// The tray icon is a window of its own on X11 (a Qt Widgets window docked by
// the tray host): putting it on screen waits until main has drawn its first
// frame, so main comes first. A main that is not drawn soon does not keep it.
void Host::showTrayAfterFirstFrame() {
  // That window has no name of its own; assistive technology reads it by
  // the tooltip's text, as a pointer user does.
  auto show = [this] {
    tray_->show();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("QSystemTrayIconSys")) w->setAccessibleName(tray_->toolTip());
  };
  QQuickView* main = window(kMain);
  if (!main || !main->isVisible()) {
    show();
    return;
  }
  auto shown = std::make_shared<QMetaObject::Connection>();
  *shown = connect(
      main, &QQuickWindow::frameSwapped, tray_,
      [show, shown] {
        disconnect(*shown);
        show();
      },
      Qt::QueuedConnection);
  QTimer::singleShot(1000, tray_, [show, shown] {
    disconnect(*shown);
    show();
  });
}

// ---------------------------------------------------------------- operations

void Host::post(std::function<void()> fn) { QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection); }

void Host::applyPendingStates(Window& w) {
  if (!w.pendingStates) return;
  Qt::WindowStates s = *w.pendingStates;
  w.pendingStates.reset();
  if (s != Qt::WindowNoState) w.view->setWindowStates(s);
}

void Host::opShow(Window& w) {
  buildScene(w);
  w.view->show();
  applyPendingStates(w);
  emit windowOperation(w.def->label, QStringLiteral("show"));
}

void Host::opHide(Window& w) {
  w.view->hide();
  emit windowOperation(w.def->label, QStringLiteral("hide"));
}

void Host::opUnminimize(Window& w) {
  Qt::WindowStates s = w.view->windowStates();
  if (s & Qt::WindowMinimized) w.view->setWindowStates(s & ~Qt::WindowMinimized);
  emit windowOperation(w.def->label, QStringLiteral("unminimize"));
}

void Host::opFocus(Window& w) {
  w.view->raise();
  w.view->requestActivate();
  emit windowOperation(w.def->label, QStringLiteral("focus"));
}

void Host::opAlwaysOnTop(Window& w) {
  if (!(w.view->flags() & Qt::WindowStaysOnTopHint)) w.view->setFlag(Qt::WindowStaysOnTopHint, true);
  emit windowOperation(w.def->label, QStringLiteral("always-on-top"));
}

void Host::opAttention(Window& w) {
  w.view->alert(0);  // until the user turns to the window
  emit windowOperation(w.def->label, QStringLiteral("attention"));
}

void Host::opTitle(Window& w, const QString& title) {
  w.view->setTitle(title);
  emit windowOperation(w.def->label, QStringLiteral("title"));
}

// ---------------------------------------------------------------- commands

void Host::invoke(const QString& command, Json args, HostCallback done) {
  if (!done) done = [](HostResult) {};
  auto answer = [this, done](HostResult r) { post([done, r = std::move(r)]() mutable { done(std::move(r)); }); };

  if (command == QLatin1String("load_state")) {
    snapshot_->load(std::move(done));
  } else if (command == QLatin1String("save_state")) {
    auto text = textArg(args, "state");
    if (!text) return answer(HostResult::failure(invalidArg(command, "state", "a string")));
    std::optional<qint64> takenAt;
    if (auto it = args.find("takenAt"); it != args.end() && it->is_number()) takenAt = it->get<qint64>();
    snapshot_->save(std::move(*text), takenAt, std::move(done));
  } else if (command == QLatin1String("toggle_floating_window")) {
    toggleCommand(kFloating, args, command, std::move(done));
  } else if (command == QLatin1String("toggle_reminder_window")) {
    toggleCommand(kReminder, args, command, std::move(done));
  } else if (command == QLatin1String("toggle_companion_window")) {
    toggleCommand(kCompanion, args, command, std::move(done));
  } else if (command == QLatin1String("show_main_window")) {
    post([this, done] {
      Window* w = find(kMain);
      if (!w) return done(HostResult::failure(QStringLiteral("main window was not initialized")));
      opShow(*w);
      opUnminimize(*w);
      opFocus(*w);
      done(HostResult::success());
    });
  } else if (command == QLatin1String("set_display_name")) {
    auto name = textArg(args, "name");
    if (!name) return answer(HostResult::failure(invalidArg(command, "name", "a string")));
    QString n = normaliseDisplayName(QString::fromStdString(*name));
    post([this, n, done] {
      setDisplayName(n);
      done(HostResult::success());
    });
  } else {
    answer(HostResult::failure(QStringLiteral("unknown command `%1`").arg(command)));
  }
}

void Host::toggleCommand(const QString& label, const Json& args, const QString& command, HostCallback done) {
  auto visible = boolArg(args, "visible");
  if (!visible) {
    QString e = invalidArg(command, "visible", "a boolean");
    post([done, e] { done(HostResult::failure(e)); });
    return;
  }
  bool show = *visible;
  post([this, label, show, done] {
    Window* w = find(label);
    if (!w) return done(HostResult::failure(label + QStringLiteral(" window was not initialized")));
    if (!show) {
      opHide(*w);
    } else if (label == kFloating) {
      opShow(*w);
      opFocus(*w);
    } else if (label == kReminder) {
      opShow(*w);
      opUnminimize(*w);
      opAttention(*w);
      opFocus(*w);
    } else {
      opAlwaysOnTop(*w);
      opShow(*w);
    }
    done(HostResult::success());
  });
}

void Host::setDisplayName(const QString& n) {
  for (const QString& label : {kMain, kFloating, kReminder, kCompanion})
    if (Window* w = find(label)) opTitle(*w, windowTitle(label, n));
}

// ---------------------------------------------------------------- tray

void Host::trayActivated(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::Trigger) trayEntry(QStringLiteral("open"));
}

void Host::trayEntry(const QString& id) {
  post([this, id] {
    if (id == QLatin1String("open")) {
      if (Window* w = find(kMain)) {
        opUnminimize(*w);
        opShow(*w);
        opFocus(*w);
      }
    } else if (id == QLatin1String("floating")) {
      if (Window* w = find(kFloating)) {
        if (w->view->isVisible()) {
          opHide(*w);
        } else {
          opShow(*w);
          opFocus(*w);
        }
      }
    } else if (id == QLatin1String("companion")) {
      if (Window* w = find(kCompanion)) {
        if (w->view->isVisible()) {
          opHide(*w);
        } else {
          opAlwaysOnTop(*w);
          opShow(*w);
        }
      }
    } else if (id == QLatin1String("quit")) {
      quit();
    }
  });
}

void Host::quit() {
  if (quitting_) return;
  quitting_ = true;
  // Every wait here has a bound: a file that will not take writes cannot
  // keep the process from ending.
  QDeadlineTimer deadline(kQuitBoundMs);
  saveWindowStateNow();
  // The roots hand over what is not on disk yet (the latest snapshot)...
  runQuitHooks(deadline);
  // ...the store commits (its owner flushes here)...
  emit aboutToQuit();
  // ...and the snapshot file is written.
  if (!snapshot_->waitForIdle(int(std::max<qint64>(deadline.remainingTime(), 500))))
    qWarning().noquote() << "quit: the snapshot was still being written";
  options_.exit(0);
}

// ---------------------------------------------------------------- facilities

void Host::startWindowDrag(const QString& label) {
  if (Window* w = find(label)) w->view->startSystemMove();
}

void Host::setWindowSize(const QString& label, int width, int height) {
  Window* w = find(label);
  if (!w) return;
  QSize size = clampSize(QSize(width, height), *w->def);
  if (!w->def->resizable) {
    w->view->setMinimumSize(size);
    w->view->setMaximumSize(size);
  }
  w->view->resize(size);
}

bool Host::isFullScreen(const QString& label) {
  Window* w = find(label);
  return w && (w->view->windowStates() & Qt::WindowFullScreen);
}

void Host::setFullScreen(const QString& label, bool on) {
  Window* w = find(label);
  if (!w) return;
  Qt::WindowStates s = w->view->windowStates();
  w->view->setWindowStates(on ? (s | Qt::WindowFullScreen) : (s & ~Qt::WindowFullScreen));
}

void Host::pickFiles(const QString& label, const QString& title, const QStringList& nameFilters,
                     std::function<void(QStringList)> done) {
  Window* w = find(label);
  picker_->pickFiles(w ? w->view : nullptr, title, nameFilters, std::move(done));
}

QString Host::fileAddress(const QString& path) { return scope_.address(path); }

// ---------------------------------------------------------------- window events and state

bool Host::eventFilter(QObject* watched, QEvent* event) {
  Window* w = findByView(watched);
  if (!w) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Close: {
      // Closing hides: main lives on in the tray, and the small windows (which
      // have no close button of the system's) come back through their views.
      event->ignore();
      QString label = w->def->label;
      post([this, label] {
        if (Window* x = find(label)) opHide(*x);
      });
      return true;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    case QEvent::Show:
    case QEvent::Hide:
      noteWindowChange(*w);
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void Host::noteWindowChange(Window& w) {
  Qt::WindowStates s = w.view->windowStates();
  if (!(s & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
    w.normalGeometry = w.view->geometry();
  if (started_ && !options_.localDir.isEmpty()) stateTimer_.start();
}

WindowStates Host::currentWindowStates() const {
  WindowStates out = remembered_;
  for (const auto& w : windows_) {
    WindowState s;
    s.geometry = w->normalGeometry ? *w->normalGeometry : w->view->geometry();
    Qt::WindowStates ws = w->view->windowStates();
    s.maximized = ws & Qt::WindowMaximized;
    s.fullScreen = ws & Qt::WindowFullScreen;
    s.visible = w->view->isVisible();
    s.decorated = !(w->view->flags() & Qt::FramelessWindowHint);
    out.insert(w->def->label, s);
  }
  return out;
}

void Host::saveWindowStateLater() {
  QString path = windowStatePath();
  if (path.isEmpty()) return;
  QByteArray text = windowStatesText(currentWindowStates());
  QString dir = options_.localDir;
  stateWriter_.start([dir, path, text] {
    QString e = makeDirectories(dir);
    if (e.isEmpty()) e = replaceFileContents(path, path + QStringLiteral(".tmp"), text);
    if (!e.isEmpty()) qWarning().noquote() << "window state not saved:" << e;
  });
}

void Host::saveWindowStateNow() {
  stateTimer_.stop();
  if (!started_ || windowStatePath().isEmpty()) return;
  saveWindowStateLater();
  stateWriter_.waitForDone(2000);
}

}  // namespace lunobe
