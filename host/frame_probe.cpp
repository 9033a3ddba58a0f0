#include "frame_probe.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <chrono>
#include <cstdio>
#include <string>
#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace lunobe::host {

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
          const double ms =
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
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
