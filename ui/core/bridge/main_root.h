#pragma once
// The root of the main window (and, in floating mode, of the floating window):
// it holds the workspace areas and preferences in persisted values and runs
// the standing duties (theme, display name, companion, snapshot, guide).
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "host_bridge.h"
#include "persisted_value.h"
#include "record_facts.h"
#include "snapshot.h"
#include "snapshot_flow.h"
#include "store.h"
#include "weather_control.h"

namespace lunobe {

class MainRoot : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the host for its window.")
  Q_PROPERTY(bool floatingMode READ floatingMode CONSTANT)
  Q_PROPERTY(QString themeMode READ themeMode WRITE setThemeMode NOTIFY themeChanged)
  Q_PROPERTY(QString themeStyle READ themeStyle WRITE setThemeStyle NOTIFY themeChanged)
  Q_PROPERTY(QString textSize READ textSize NOTIFY settingsChanged)
  Q_PROPERTY(QVariantMap settings READ settingsMap NOTIFY settingsChanged)
  Q_PROPERTY(QString displayName READ displayName NOTIFY settingsChanged)
  Q_PROPERTY(QString currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
  Q_PROPERTY(QString pageLabel READ pageLabel NOTIFY currentPageChanged)
  Q_PROPERTY(int openTodoCount READ openTodoCount NOTIFY todosChanged)
  Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY dateChanged)
  Q_PROPERTY(QString weatherLabel READ weatherLabel NOTIFY weatherLabelChanged)
  Q_PROPERTY(QVariant weatherCache READ weatherCache NOTIFY weatherCacheChanged)
  // Live weather, once a feature has attached it (null before).
  Q_PROPERTY(lunobe::media::WeatherControl* weather READ weather NOTIFY weatherChanged)
  Q_PROPERTY(bool snapshotLoaded READ snapshotLoaded NOTIFY snapshotLoadedChanged)
  Q_PROPERTY(bool guideShown READ guideShown NOTIFY guideShownChanged)
  Q_PROPERTY(bool floatingFallbackShown READ floatingFallbackShown NOTIFY floatingFallbackShownChanged)
  Q_PROPERTY(HostBridge* bridge READ bridge CONSTANT)
  Q_PROPERTY(bool immersive READ immersive NOTIFY immersiveChanged)
  // True while the store or the snapshot cannot be written; saveError says why.
  Q_PROPERTY(bool saveFailing READ saveFailing NOTIFY saveHealthChanged)
  Q_PROPERTY(QString saveError READ saveError NOTIFY saveHealthChanged)
  // The save mark's text: "本地已保存", or "保存失败" while saveFailing.
  Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY saveHealthChanged)

 public:
  MainRoot(Store& store, HostBridge* bridge, bool floatingMode, QObject* parent = nullptr);
  ~MainRoot() override;

  bool floatingMode() const { return floating_; }
  Store& store() const { return store_; }
  HostBridge* bridge() const { return bridge_; }

  QString themeMode() const;
  QString themeStyle() const;
  void setThemeMode(const QString& m);
  void setThemeStyle(const QString& s);
  QString textSize() const;
  QVariantMap settingsMap() const;
  QString displayName() const;
  QString currentPage() const { return page_; }
  void setCurrentPage(const QString& p);
  QString pageLabel() const;
  int openTodoCount() const;
  QString dateLabel() const;
  QString weatherLabel() const;
  QVariant weatherCache() const;
  media::WeatherControl* weather() const { return weatherControl_; }
  // The one source of the weather texts (chip, floating label, settings).
  void attachWeather(media::WeatherControl* control);
  bool snapshotLoaded() const { return loaded_; }
  bool guideShown() const { return guideShown_; }
  bool floatingFallbackShown() const { return fallbackShown_; }
  bool saveFailing() const;
  QString saveError() const;
  QString saveLabel() const;

  // The persisted value of a storage key this root holds (nullptr otherwise).
  PersistedValue* persisted(const std::string& key) const;
  PersistedValue* area(Area a) const { return areas_[a]; }
  AreaValues areaValues() const;

  // A feature's object, one per type, owned by this root (see extendMainRoot).
  template <class T>
  T* attach(T* part) {
    static_assert(std::is_base_of_v<QObject, T>);
    part->setParent(this);
    attachments_[std::type_index(typeid(T))] = part;
    return part;
  }
  // The object of that type attached to this root, or nullptr.
  template <class T>
  T* attachment() const {
    auto it = attachments_.find(std::type_index(typeid(T)));
    return it == attachments_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // The focus timer's start, pause and hand-over, as the feature that owns
  // the timer hands it on to the others (the assistant's quick action).
  void setFocusToggle(std::function<void()> toggle) { focusToggle_ = std::move(toggle); }
  Q_INVOKABLE void toggleFocus() {
    if (focusToggle_) focusToggle_();
  }

  // A page that takes the whole window (the music page's immersive view):
  // the shell hides its sidebar, top bar and mini player meanwhile.
  bool immersive() const { return immersive_; }
  void setImmersive(bool on);

  Q_INVOKABLE void toggleThemeMode();
  Q_INVOKABLE void updateSettings(const QVariantMap& patch);
  Q_INVOKABLE void openFloatingWindow();
  Q_INVOKABLE void closeFloatingFallback();
  // Writes the backup into the downloads folder; returns its path ("" on failure).
  Q_INVOKABLE QString exportBackup();
  // Applies a backup file; false (and the alert) when it cannot be read.
  Q_INVOKABLE bool restoreBackup(const QString& path);
  Q_INVOKABLE void openGuide();
  Q_INVOKABLE void renameFromGuide(const QString& name);
  Q_INVOKABLE void closeGuide(bool doNotShowAgain);

  // Applies a snapshot loaded at start (load rules).
  void applySnapshot(PreparedAreas areas, const AreaValues& atStart);
  std::array<bool, AreaCount> recordAreas() const;
  // Saves a snapshot now (normally the flow's timer does).
  void saveSnapshotNow();
  // Waits for snapshot texts still being built (tests).
  void waitForSnapshotWork();
  SnapshotFlow* snapshotFlow() const { return flow_.get(); }

 signals:
  void themeChanged();
  void settingsChanged();
  void currentPageChanged();
  void todosChanged();
  void dateChanged();
  void weatherLabelChanged();
  void weatherCacheChanged();
  void weatherChanged();
  void snapshotLoadedChanged();
  void guideShownChanged();
  void floatingFallbackShownChanged();
  void immersiveChanged();
  void saveHealthChanged();
  // A blocking alert for the view to show.
  void alert(const QString& text);
  void backupSaved(const QString& path);
  // A snapshot text was handed to the host (tests).
  void snapshotSaved();

 private:
  PersistedValue* hold(const StoredArea& area);
  void start();
  void onSnapshotLoaded();
  void onAreaChanged();
  void onSettingsChanged();
  void syncCompanion();

  Store& store_;
  QPointer<HostBridge> bridge_;
  bool floating_;
  std::vector<std::unique_ptr<PersistedValue>> values_;
  std::array<PersistedValue*, AreaCount> areas_{};
  // The open to-dos counted once per list: the badge, the floating card and
  // the tray all ask on every change, and a list may hold tens of thousands.
  // Whether each to-do is open, carried over from one version of the list to the next.
  mutable RecordFacts<char> openFacts_;
  mutable int openCount_ = 0;
  PersistedValue* weather_ = nullptr;
  QPointer<media::WeatherControl> weatherControl_;
  QString page_ = QStringLiteral("todos");
  bool loaded_ = false;
  bool guideShown_ = false;
  bool guideDecided_ = false;
  bool fallbackShown_ = false;
  QString lastName_;
  Json lastCompanion_;
  std::unordered_map<std::type_index, QObject*> attachments_;
  bool immersive_ = false;
  std::function<void()> focusToggle_;
  std::unique_ptr<SnapshotFlow> flow_;  // main window only
};

// The display name of a settings record: its displayName, or "Lunobe".
QString displayNameOf(const Json& settings);

}  // namespace lunobe
