#include "host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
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

#include "host_bridge.h"
#include "host_windows.h"
#include "paths.h"
#include "platform.h"
#include "root_registry.h"
#include "snapshot_store.h"

namespace lunobe {

using namespace host;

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

Host::Host(HostOptions options, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      scope_(options_.fileRoots ? FileScope(*options_.fileRoots) : FileScope()) {
  if (options_.snapshotDir.isEmpty()) options_.snapshotDir = snapshotDir();
  if (options_.localDir.isEmpty()) options_.localDir = localDataDir();
  setDataFolder(QDir::toNativeSeparators(options_.snapshotDir));
  if (!options_.exit) options_.exit = [](int code) { QCoreApplication::exit(code); };
  picker_ = options_.picker ? options_.picker : std::make_shared<DialogFilePicker>();
  snapshot_ = std::make_unique<SnapshotStore>(options_.snapshotDir);

  // Closing main only hides it; the process lives on in the tray.
  QGuiApplication::setQuitOnLastWindowClosed(false);

  engine_ = std::make_unique<QQmlEngine>();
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
  // The members end in the order they are declared in, backwards; views
  // stop reporting to a host that is going.
  for (auto& w : windows_)
    if (w->view) w->view->removeEventFilter(this);
}

Host::Window::Window() = default;
Host::Window::~Window() = default;

Host::Window* Host::find(const QString& label) const {
  for (const auto& w : windows_)
    if (w->def->label == label) return w.get();
  return nullptr;
}

Host::Window* Host::findByView(QObject* view) const {
  for (const auto& w : windows_)
    if (w->view.get() == view) return w.get();
  return nullptr;
}

QQuickView* Host::window(const QString& label) const {
  Window* w = find(label);
  return w ? w->view.get() : nullptr;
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
  QQmlComponent imports(engine_.get());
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
        prepareScene(*w, std::make_unique<QQmlComponent>(engine_.get(), w->source));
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
  // Parented to the host as well, so QML never takes them for its own; the
  // lists end them first.
  bridges_.push_back(std::make_unique<HostBridge>(def.label, this, this));
  w->bridge = bridges_.back().get();
  if (auto rd = RootRegistry::find(def.label)) {
    if (rd->createRoot) {
      roots_.emplace_back(rd->createRoot(w->bridge, this));
      w->root = roots_.back().get();
    }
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
  w.component = std::move(component);
  w.scene.reset(scene);
}

void Host::createView(Window& w) {
  const WindowDefinition& def = *w.def;
  w.view = std::make_unique<QQuickView>(engine_.get(), nullptr);
  QQuickView* view = w.view.get();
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
  QQuickView* view = w.view.get();
  auto it = remembered_.constFind(def.label);
  const WindowState* s = it == remembered_.constEnd() ? nullptr : &*it;

  QRect geometry;
  if (s && s->geometry && onSomeScreen(*s->geometry)) {
    geometry = QRect(s->geometry->topLeft(), clampSize(s->geometry->size(), def));
  } else {
    QSize size = clampSize(def.size, def);
    geometry = QRect(QPoint(0, 0), size);
    if (def.centred) {
      if (QScreen* screen = QGuiApplication::primaryScreen()) geometry.moveCenter(screen->availableGeometry().center());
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
    // The view takes the scene and keeps the component with it.
    w.view->setContent(w.source, w.component.get(), w.scene.release());
    w.component.release()->setParent(w.view.get());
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

}  // namespace lunobe
