#include "host.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QQuickView>
#include <QTimer>
#include <QWidget>
#include <QtDebug>

#include "host_windows.h"
#include "shutdown.h"
#include "snapshot_store.h"

namespace lunobe {

using namespace host;

bool Host::buildTray(QString* error) {
  const QIcon icon = appIcon();
  if (icon.isNull() || icon.availableSizes().isEmpty()) {
    *error = QStringLiteral("the tray icon could not be built: no application icon");
    return false;
  }
  menu_ = std::make_unique<QMenu>();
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
  tray_ = std::make_unique<QSystemTrayIcon>(icon);
  tray_->setToolTip(QStringLiteral("Lunobe"));
  tray_->setContextMenu(menu_.get());
  connect(tray_.get(), &QSystemTrayIcon::activated, this, &Host::trayActivated);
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
      main, &QQuickWindow::frameSwapped, tray_.get(),
      [show, shown] {
        disconnect(*shown);
        show();
      },
      Qt::QueuedConnection);
  QTimer::singleShot(1000, tray_.get(), [show, shown] {
    disconnect(*shown);
    show();
  });
}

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

}  // namespace lunobe
