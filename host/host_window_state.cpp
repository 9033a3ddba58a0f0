/*
 * Turns the views' events into hiding and into a saved record of window places. eventFilter()
 * answers a close with a posted hide; moves, resizes and state changes go to noteWindowChange(),
 * which starts the save timer. A save collects the states on the calling thread and leaves the
 * file work to stateWriter_.
 */
#include "host.h"

#include <QEvent>
#include <QQuickView>
#include <QtDebug>

#include "durable_file.h"
#include "host_windows.h"
#include "paths.h"

namespace lunobe {

using namespace host;

QString Host::windowStatePath() const {
  if (options_.localDir.isEmpty()) return {};
  return options_.localDir + QLatin1Char('/') + QLatin1String(kWindowStateFileName);
}

bool Host::eventFilter(QObject* watched, QEvent* event) {
  Window* w = findByView(watched);
  if (!w) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Close: {
      // Closing hides: main lives on in the tray, and the small windows (which
      // have no close button of the system's) come back through their views.
      event->ignore();
      // The label is captured, not the reference, and the window is looked up again when the hide
      // runs.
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

// Geometry is noted only in the normal state: an 800x600 window maximized to 1920x1080 still
// remembers 800x600. Each change restarts the timer, which puts the save off during a drag.
void Host::noteWindowChange(Window& w) {
  Qt::WindowStates s = w.view->windowStates();
  if (!(s & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) w.normalGeometry = w.view->geometry();
  if (started_ && !options_.localDir.isEmpty()) stateTimer_.start();
}

// Starts from the remembered entries, so a window left out of this run keeps its own.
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

// Stops the timer, as this save covers the pending one, then waits at most 2 seconds for the
// writer.
void Host::saveWindowStateNow() {
  stateTimer_.stop();
  if (!started_ || windowStatePath().isEmpty()) return;
  saveWindowStateLater();
  stateWriter_.waitForDone(2000);
}

}  // namespace lunobe
