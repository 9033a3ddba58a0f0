#include "timing_probes.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace lunobe::host {
namespace {

double monotonicMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void writeEvent(int fd, const char* name, double ms) {
  QFile out;
  if (out.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
    out.write(QByteArray(name) + ' ' + QByteArray::number(ms, 'f', 3) + '\n');
}

}  // namespace

void reportStartTimes(QQuickView* window) {
  bool ok = false;
  const int fd = qEnvironmentVariableIntValue("LUNOBE_FIRST_FRAME_FD", &ok);
  if (!ok || !window) return;
  struct State {
    std::atomic_bool frameSent{false};
    std::atomic_bool readySeen{false};    // set on the GUI thread
    std::atomic_bool readySynced{false};  // the frame being rendered carries it
    std::atomic_bool readySent{false};
  };
  auto state = std::make_shared<State>();
  // Direct: these come from the render thread; the GUI thread is blocked
  // while the scene synchronizes, so a ready view is in the frame after it.
  QObject::connect(
      window, &QQuickWindow::beforeSynchronizing, window,
      [state] {
        if (state->readySeen) state->readySynced = true;
      },
      Qt::DirectConnection);
  QObject::connect(
      window, &QQuickWindow::frameSwapped, window,
      [fd, state] {
        if (!state->frameSent.exchange(true)) writeEvent(fd, "frame", monotonicMs());
        if (state->readySynced && !state->readySent.exchange(true)) writeEvent(fd, "ready", monotonicMs());
      },
      Qt::DirectConnection);

  // On the GUI thread before each frame's polish and sync: the first frame
  // that finds the view ready carries it.
  QObject::connect(window, &QQuickWindow::afterAnimating, window, [state, window] {
    if (state->readySeen) return;
    QObject* view = window->rootObject();
    const QVariant ready = view ? view->property("ready") : QVariant();
    if (!ready.isValid() || ready.toBool()) state->readySeen = true;
  });
}

void reportFrames() {
#if defined(Q_OS_UNIX)
  bool ok = false;
  const int fd = qEnvironmentVariableIntValue("LUNOBE_FRAME_FD", &ok);
  if (!ok || fd < 0) return;
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    auto* quick = qobject_cast<QQuickWindow*>(window);
    if (!quick) continue;
    const std::string label = quick->objectName().toStdString();
    // Direct: frameSwapped comes from the render thread, which this only
    // counts on; one short write per frame.
    QObject::connect(
        quick, &QQuickWindow::frameSwapped, quick,
        [fd, label] {
          const double ms = monotonicMs();
          char line[128];
          const int n = std::snprintf(line, sizeof line, "frame %s %.3f\n", label.c_str(), ms);
          if (n > 0 && ::write(fd, line, size_t(n)) < 0) {
            // The reader went away; nothing to report to.
          }
        },
        Qt::DirectConnection);
  }
#endif
}

}  // namespace lunobe::host
