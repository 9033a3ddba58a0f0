/*
 * Answers the host's commands by name and holds the window operations they are built from.
 * invoke() checks the arguments, then either hands the callback to the snapshot store or posts one
 * closure that looks up its windows by label, runs the operations in order and calls back. Each
 * operation needs an existing window and ends with a windowOperation signal. Dragging, resizing,
 * full screen and file picking act during the call, so they can run ahead of a command posted
 * earlier.
 */
#include "host.h"

#include <QCursor>
#include <QMetaObject>
#include <QMouseEvent>
#include <QQuickView>

#include "host_bridge.h"
#include "host_windows.h"
#include "snapshot_store.h"

namespace lunobe {

using namespace host;

namespace {

// Strict on type: a missing key, the number 1 or the text "true" all give nullopt, so the caller
// can refuse the command.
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

// ---------------------------------------------------------------- operations

void Host::post(std::function<void()> fn) { QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection); }

// The remembered states count once: they are cleared before use, so later shows keep whatever
// state the user has left the window in.
void Host::applyPendingStates(Window& w) {
  if (!w.pendingStates) return;
  Qt::WindowStates s = *w.pendingStates;
  w.pendingStates.reset();
  if (s != Qt::WindowNoState) w.view->setWindowStates(s);
}

// buildScene() runs before the window appears; the remembered states go on after show().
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

// Only the minimized bit goes: a window that was both minimized and maximized comes back
// maximized.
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
  // Posts the result, so an early refusal still reaches the caller after invoke() has returned. It
  // holds its own copy of done.
  auto answer = [this, done](HostResult r) { post([done, r = std::move(r)]() mutable { done(std::move(r)); }); };

  if (command == QLatin1String("load_state")) {
    snapshot_->load(std::move(done));
  } else if (command == QLatin1String("save_state")) {
    auto text = textArg(args, "state");
    if (!text) return answer(HostResult::failure(invalidArg(command, "state", "a string")));
    std::optional<qint64> takenAt;
    // args must be an object here, since textArg() found a key in it. A takenAt that is not a
    // number is ignored, and a fraction is cut: 12.7 becomes 12.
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

// The argument is the wanted state, not a flip: asking twice for true leaves the window shown.
// args is read before posting, as the reference may be gone when the closure runs.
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
      // The companion is put on top before it shows, and it does not ask for the keyboard focus.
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

// ---------------------------------------------------------------- facilities

namespace {

// Where no window manager moves windows for us, the window follows the
// pointer itself until the button is released.
class PointerMove : public QObject {
 public:
  // The offset is the pointer's place relative to the window. With the pointer at (500, 300) and
  // the window at (400, 250) it is (100, 50), so moving the pointer to (520, 310) puts the window
  // at (420, 260). The window is the parent and owns this object.
  explicit PointerMove(QWindow* window)
      : QObject(window), window_(window), offset_(QCursor::pos() - window->position()) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseMove) {
      auto* m = static_cast<QMouseEvent*>(event);
      // A move without the left button means the release was not seen here, so following ends too.
      // deleteLater() lets the running filter call finish first.
      if (m->buttons() & Qt::LeftButton)
        window_->setPosition(m->globalPosition().toPoint() - offset_);
      else
        deleteLater();
    } else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Hide) {
      deleteLater();
    }
    return false;
  }

 private:
  QWindow* window_;
  QPoint offset_;
};

}  // namespace

void Host::startWindowDrag(const QString& label) {
  Window* w = find(label);
  if (w && !w->view->startSystemMove()) new PointerMove(w->view.get());
}

void Host::setWindowSize(const QString& label, int width, int height) {
  Window* w = find(label);
  if (!w) return;
  // The window's limits win over the request: with a minimum of 200x100, a request for 150x300 is
  // raised to 200x300.
  QSize size = clampSize(QSize(width, height), *w->def);
  // A fixed-size window gets equal minimum and maximum sizes, so both must follow the new size.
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
  // Only the full-screen bit changes, so a maximized window keeps its maximized bit when it leaves
  // full screen.
  w->view->setWindowStates(on ? (s | Qt::WindowFullScreen) : (s & ~Qt::WindowFullScreen));
}

void Host::pickFiles(const QString& label, const QString& title, const QStringList& nameFilters,
                     std::function<void(QStringList)> done) {
  Window* w = find(label);
  picker_->pickFiles(w ? w->view.get() : nullptr, title, nameFilters, std::move(done));
}

QString Host::fileAddress(const QString& path) { return scope_.address(path); }

}  // namespace lunobe
