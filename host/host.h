#pragma once
// The native host: the four windows, the seven host commands, the tray icon
// and its menu, the remembered window state and the snapshot file. Its parts
// are in host.cpp (start and windows), host_commands.cpp (window operations,
// commands, facilities), host_tray.cpp (tray and quit) and
// host_window_state.cpp (window events, remembered state).
//
// Every window operation that a command or a tray entry asks for is posted to
// the event loop and carried out in order; a command answers after its own
// operations are done. Qt's window operations cannot fail, so the "failed
// window operation" answers of the commands never occur here.
#include <QHash>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QIcon>
#include <QSystemTrayIcon>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "file_picker.h"
#include "file_scope.h"
#include "host_api.h"
#include "window_definitions.h"
#include "window_state.h"

class QMenu;
class QQmlComponent;
class QQmlEngine;
class QQuickView;

namespace lunobe {

// The application icon (windows, tray, notifications), decoded once.
QIcon appIcon();

class HostBridge;
class SnapshotStore;

struct HostOptions {
  // Which windows exist (tests leave some out); all four by default.
  QStringList windows = {QStringLiteral("main"), QStringLiteral("floating"), QStringLiteral("reminder"),
                         QStringLiteral("companion")};
  QString snapshotDir;                   // empty: lunobe::snapshotDir()
  QString localDir;                      // window state; empty: lunobe::localDataDir()
  QStringList importPaths;               // QML import paths of the shared engine
  bool buildScenes = true;               // false: windows without QML (window logic tests)
  bool showTray = true;                  // false: the tray is built but not put on screen
  bool startHidden = false;              // true: main stays hidden at start, the program waits in the tray
  std::shared_ptr<FilePicker> picker;    // default: the system's dialog
  std::optional<QStringList> fileRoots;  // default: the user's folders
  std::function<void(int)> exit;         // default: QCoreApplication::exit
  int windowStateSaveDelayMs = 400;
};

class Host : public QObject, public HostApi {
  Q_OBJECT
 public:
  // The longest the quit sequence waits for files before the process ends.
  static constexpr int kQuitBoundMs = 5000;

  explicit Host(HostOptions options = {}, QObject* parent = nullptr);
  ~Host() override;

  // Creates the windows (main on screen with its scene, the others hidden and
  // without one until first shown) and runs the setup step: hides the three
  // small windows and builds the tray. False with `error` when setup fails.
  bool start(QString* error = nullptr);

  // Loads these QML modules (their plugins) into the engine now, so that
  // compiling the views later finds them loaded.
  void preloadModules(const QStringList& modules);

  // HostApi
  void invoke(const QString& command, Json args, HostCallback done) override;
  void startWindowDrag(const QString& window) override;
  void setWindowSize(const QString& window, int width, int height) override;
  bool isFullScreen(const QString& window) override;
  void setFullScreen(const QString& window, bool on) override;
  void pickFiles(const QString& window, const QString& title, const QStringList& nameFilters,
                 std::function<void(QStringList)> done) override;
  QString fileAddress(const QString& path) override;

  // Reaching the parts (app start, tests).
  QQmlEngine* engine() const { return engine_.get(); }
  QQuickView* window(const QString& label) const;
  HostBridge* bridge(const QString& label) const;
  QObject* root(const QString& label) const;
  bool sceneBuilt(const QString& label) const;
  QSystemTrayIcon* trayIcon() const { return tray_.get(); }
  QMenu* trayMenu() const { return menu_.get(); }
  SnapshotStore* snapshotStore() const { return snapshot_.get(); }
  QString windowStatePath() const;

  // What the file would hold now, and writing it at once.
  WindowStates currentWindowStates() const;
  void saveWindowStateNow();

 public slots:
  // A tray entry by id: "open", "floating", "companion", "quit".
  void trayEntry(const QString& id);
  void trayActivated(QSystemTrayIcon::ActivationReason reason);
  // A later start of the program asked for the main window.
  void showMainFromOutside() { trayEntry(QStringLiteral("open")); }

 signals:
  // After each window operation: label and one of "show", "hide",
  // "unminimize", "focus", "always-on-top", "attention", "title".
  void windowOperation(const QString& label, const QString& operation);
  // Just before the process ends through the tray or a signal, after the
  // roots' quit hooks ran; stores flush here, within kQuitBoundMs in all.
  void aboutToQuit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Window {
    Window();
    ~Window();
    const WindowDefinition* def = nullptr;
    // Owned by the host's lists below, which end them in order.
    HostBridge* bridge = nullptr;
    QObject* root = nullptr;
    QUrl source;
    bool sceneBuilt = false;
    // Ended in reverse: a scene built but never shown, its component, then
    // the view (which owns the scene it shows).
    std::unique_ptr<QQuickView> view;
    std::unique_ptr<QQmlComponent> component;  // with `scene`: made before the view
    std::unique_ptr<QObject> scene;
    std::optional<QRect> normalGeometry;
    std::optional<Qt::WindowStates> pendingStates;  // remembered, for the first show
  };

  Window* find(const QString& label) const;
  Window* findByView(QObject* view) const;
  Window& defineWindow(const WindowDefinition& def);
  void prepareScene(Window& w, std::unique_ptr<QQmlComponent> component);
  void createView(Window& w);
  void applyRememberedState(Window& w);
  void buildScene(Window& w);
  QVariantMap sceneProperties(const Window& w) const;
  void applyPendingStates(Window& w);
  void post(std::function<void()> fn);
  void toggleCommand(const QString& label, const Json& args, const QString& command, HostCallback done);
  void setDisplayName(const QString& name);
  bool buildTray(QString* error);
  void showTrayAfterFirstFrame();
  void quit();
  void noteWindowChange(Window& w);
  void saveWindowStateLater();

  // Window operations.
  void opShow(Window& w);
  void opHide(Window& w);
  void opUnminimize(Window& w);
  void opFocus(Window& w);
  void opAlwaysOnTop(Window& w);
  void opAttention(Window& w);
  void opTitle(Window& w, const QString& title);

  HostOptions options_;
  FileScope scope_;
  std::shared_ptr<FilePicker> picker_;
  WindowStates remembered_;
  bool started_ = false;
  bool quitting_ = false;
  // Declared in the reverse of their teardown, so each part ends before what
  // it uses: the snapshot file last (it finishes pending writes), then the
  // engine, the bridges, the roots, the windows' views and scenes, the tray
  // menu, the tray icon, and first the window-state writer and its timer.
  std::unique_ptr<SnapshotStore> snapshot_;
  std::unique_ptr<QQmlEngine> engine_;
  std::vector<std::unique_ptr<HostBridge>> bridges_;
  std::vector<std::unique_ptr<QObject>> roots_;
  std::vector<std::unique_ptr<Window>> windows_;
  std::unique_ptr<QMenu> menu_;
  std::unique_ptr<QSystemTrayIcon> tray_;
  QThreadPool stateWriter_;
  QTimer stateTimer_;
};

}  // namespace lunobe
