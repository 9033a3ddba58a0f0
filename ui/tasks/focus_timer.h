#pragma once
// The focus timer of one main root: the shared focus record, the 500 ms tick
// while it runs (only the main window ends phases), the operations of every
// focus control, and the focus notice of the main window. The texts of the
// focus card, the sidebar status and the floating strip are properties here.
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "json.h"

namespace lunobe {
class MainRoot;
class Store;
}  // namespace lunobe

namespace lunobe::tasks {

class FocusTimer : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Attached to each main root.")
  Q_PROPERTY(QVariantMap state READ stateMap NOTIFY stateChanged)
  Q_PROPERTY(QString mode READ mode NOTIFY stateChanged)
  Q_PROPERTY(QString transitionMode READ transitionMode NOTIFY stateChanged)
  Q_PROPERTY(bool running READ running NOTIFY stateChanged)
  Q_PROPERTY(bool awaiting READ awaiting NOTIFY stateChanged)
  Q_PROPERTY(double completedSessions READ completedSessions NOTIFY stateChanged)
  Q_PROPERTY(double focusMinutes READ focusMinutes NOTIFY stateChanged)
  // Remaining seconds, the mm:ss text and the share of the phase still ahead.
  Q_PROPERTY(double seconds READ seconds NOTIFY timeChanged)
  Q_PROPERTY(QString timeText READ timeText NOTIFY timeChanged)
  Q_PROPERTY(double ringShare READ ringShare NOTIFY timeChanged)
  // Focus card.
  Q_PROPERTY(QString phaseTitle READ phaseTitle NOTIFY stateChanged)
  Q_PROPERTY(QString ringStatus READ ringStatus NOTIFY stateChanged)
  Q_PROPERTY(QString buttonIcon READ buttonIcon NOTIFY stateChanged)
  Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY stateChanged)
  Q_PROPERTY(QString transitionHint READ transitionHint NOTIFY stateChanged)
  // Sidebar status: "idle", "running" or "awaiting".
  Q_PROPERTY(QString statusKind READ statusKind NOTIFY stateChanged)
  Q_PROPERTY(QString sidebarLabel READ sidebarLabel NOTIFY stateChanged)
  Q_PROPERTY(QString sidebarIcon READ sidebarIcon NOTIFY stateChanged)
  // Floating strip.
  Q_PROPERTY(QString stripLabel READ stripLabel NOTIFY stateChanged)
  Q_PROPERTY(QString stripIcon READ stripIcon NOTIFY stateChanged)
  // Focus notice (main window).
  Q_PROPERTY(bool noticeVisible READ noticeVisible NOTIFY noticeChanged)
  Q_PROPERTY(QString noticeTitle READ noticeTitle NOTIFY noticeChanged)
  Q_PROPERTY(QString noticeDescription READ noticeDescription NOTIFY noticeChanged)
  Q_PROPERTY(bool noticeManual READ noticeManual NOTIFY noticeChanged)
  Q_PROPERTY(QString noticeLabel READ noticeLabel NOTIFY noticeChanged)

 public:
  FocusTimer(MainRoot* root, Store& store);

  QVariantMap stateMap() const;
  const Json& state() const;
  QString mode() const;
  QString transitionMode() const;
  bool running() const;
  bool awaiting() const;
  double completedSessions() const;
  double focusMinutes() const;
  double seconds() const;
  QString timeText() const;
  double ringShare() const;
  QString phaseTitle() const;
  QString ringStatus() const;
  QString buttonIcon() const;
  QString buttonLabel() const;
  QString transitionHint() const;
  QString statusKind() const;
  QString sidebarLabel() const;
  QString sidebarIcon() const;
  QString stripLabel() const;
  QString stripIcon() const;
  bool noticeVisible() const { return notice_.is_object(); }
  QString noticeTitle() const;
  QString noticeDescription() const;
  bool noticeManual() const;
  QString noticeLabel() const;
  const Json& notice() const { return notice_; }

  Q_INVOKABLE void onToggleFocus();
  Q_INVOKABLE void onSetMode(const QString& mode);
  Q_INVOKABLE void onTransitionMode(const QString& mode);
  Q_INVOKABLE void closeNotice();

  // One tick of the running timer: the displays follow the clock, and the
  // main window ends a phase that is over.
  void tick();
  const QTimer& tickTimer() const { return tick_; }
  const QTimer& noticeTimer() const { return noticeTimer_; }

 signals:
  void stateChanged();
  void timeChanged();
  void noticeChanged();
  // The countdown started or stopped (focus music follows this).
  void focusRunningChanged(bool running);
  void phaseEnded(const QString& title, bool manual);

 private:
  void sync();
  // Tells the displays the time when the whole seconds shown have changed
  // (or always, when `force`): a tick between two changes redraws nothing.
  void refreshTime(bool force);
  void showNotice(Json notice);
  bool setting(const char* name) const;

  MainRoot* root_;
  Store& store_;
  QTimer tick_;
  QTimer noticeTimer_;
  Json notice_;
  Json noticeState_;  // the focus state the notice was shown for
  bool lastRunning_ = false;
  double shownSeconds_ = -1;
};

}  // namespace lunobe::tasks
