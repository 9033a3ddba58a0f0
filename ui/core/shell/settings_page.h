#pragma once
// The settings page's model. It edits the main root's settings record and
// theme keys, and calls the operations of others: live weather (the root's
// weather control), the companion window, backup and restore, the guide.
// Everything the page shows that is made from values is made here.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "json.h"
#include "settings_options.h"
#include "weather_control.h"

namespace lunobe {

class MainRoot;

// Widths at which (and below which) the page changes its layout.
constexpr int kSettingsNarrowWidth = 900;
constexpr int kSettingsFormStackWidth = 760;
constexpr int kDisplayNameMax = 16;
constexpr int kCompanionNameMax = 12;

// What a name field stores while typing: the text cut to `max` UTF-16 units,
// untrimmed.
QString typedName(const QString& text, int max);
// What it stores on leaving: the typed text trimmed and cut, or `fallback`
// when that is empty.
QString leftName(const QString& text, int max, const QString& fallback);

class SettingsPage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Attached to the main root.")
  Q_MOC_INCLUDE("main_root.h")
  Q_PROPERTY(lunobe::MainRoot* root READ root CONSTANT)
  Q_PROPERTY(lunobe::SettingsOptions* styles READ styles CONSTANT)
  Q_PROPERTY(lunobe::SettingsOptions* modes READ modes CONSTANT)
  Q_PROPERTY(lunobe::SettingsOptions* textSizes READ textSizes CONSTANT)
  Q_PROPERTY(lunobe::SettingsOptions* switches READ switches CONSTANT)
  // The texts the name fields start from (the stored names).
  Q_PROPERTY(QString displayNameText READ displayNameText NOTIFY settingsChanged)
  Q_PROPERTY(QString companionNameText READ companionNameText NOTIFY settingsChanged)
  Q_PROPERTY(int displayNameMax READ displayNameMax CONSTANT)
  Q_PROPERTY(int companionNameMax READ companionNameMax CONSTANT)
  Q_PROPERTY(bool companionEnabled READ companionEnabled NOTIFY settingsChanged)
  // The login entry that starts Lunobe in the tray (not a stored setting: the entry is the state).
  Q_PROPERTY(bool autostart READ autostart NOTIFY autostartChanged)
  // The place typed in the weather form.
  Q_PROPERTY(QString placeText READ placeText WRITE setPlaceText NOTIFY placeTextChanged)
  Q_PROPERTY(QString dataFolder READ dataFolder CONSTANT)
  // Where the last backup went (or why it did not).
  Q_PROPERTY(QString backupNotice READ backupNotice NOTIFY backupNoticeChanged)
  Q_PROPERTY(bool backupFailed READ backupFailed NOTIFY backupNoticeChanged)
  // A blocking alert to show (empty: none).
  Q_PROPERTY(QString alertText READ alertText NOTIFY alertTextChanged)
  // Layout: the window's width and pointer decide.
  Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)
  Q_PROPERTY(bool coarsePointer READ coarsePointer WRITE setCoarsePointer NOTIFY layoutChanged)
  Q_PROPERTY(bool narrow READ narrow NOTIFY layoutChanged)
  Q_PROPERTY(bool formStacked READ formStacked NOTIFY layoutChanged)

 public:
  // Asks for permission to show notifications; true when granted.
  using PermissionRequest = std::function<bool()>;

  explicit SettingsPage(MainRoot* root, QObject* parent = nullptr);

  MainRoot* root() const { return root_; }
  SettingsOptions* styles() const { return styles_; }
  SettingsOptions* modes() const { return modes_; }
  SettingsOptions* textSizes() const { return textSizes_; }
  SettingsOptions* switches() const { return switches_; }
  QString displayNameText() const;
  QString companionNameText() const;
  static int displayNameMax() { return kDisplayNameMax; }
  static int companionNameMax() { return kCompanionNameMax; }
  bool companionEnabled() const;
  bool autostart() const { return autostart_; }
  QString placeText() const { return placeText_; }
  void setPlaceText(const QString& text);
  static QString dataFolder();
  QString backupNotice() const { return backupNotice_; }
  bool backupFailed() const { return backupFailed_; }
  QString alertText() const { return alertText_; }
  qreal windowWidth() const { return width_; }
  void setWindowWidth(qreal w);
  bool coarsePointer() const { return coarse_; }
  void setCoarsePointer(bool c);
  bool narrow() const { return coarse_ || width_ <= kSettingsNarrowWidth; }
  bool formStacked() const { return width_ <= kSettingsFormStackWidth; }

  void setPermissionRequest(PermissionRequest request) { permission_ = std::move(request); }

  // The page is shown: its form starts from the stored place again.
  Q_INVOKABLE void open();
  Q_INVOKABLE void setStyle(const QString& style);
  Q_INVOKABLE void setMode(const QString& mode);
  Q_INVOKABLE void setTextSize(const QString& size);
  // One of the five switches by its field.
  Q_INVOKABLE void setSwitch(const QString& field, bool on);
  Q_INVOKABLE void setCompanionEnabled(bool on);
  Q_INVOKABLE void setAutostart(bool on);
  Q_INVOKABLE void typeDisplayName(const QString& text);
  // Returns what the box shows afterwards.
  Q_INVOKABLE QString leaveDisplayName(const QString& text);
  Q_INVOKABLE void typeCompanionName(const QString& text);
  Q_INVOKABLE QString leaveCompanionName(const QString& text);
  Q_INVOKABLE void showCompanion();
  Q_INVOKABLE void searchPlace();
  Q_INVOKABLE void useCurrentPosition();
  Q_INVOKABLE void backup();
  // Opens the file dialog; the chosen backup is restored.
  Q_INVOKABLE void restore();
  // Restores one file (what the dialog hands over).
  Q_INVOKABLE void restoreFrom(const QString& path);
  Q_INVOKABLE void dismissAlert();
  Q_INVOKABLE void openGuide();

 signals:
  void settingsChanged();
  void placeTextChanged();
  void backupNoticeChanged();
  void alertTextChanged();
  void layoutChanged();
  void autostartChanged();

 private:
  void patch(const char* field, Json value);
  void update();
  void followWeather();
  void showAlert(const QString& text);
  void readAutostart();

  QPointer<MainRoot> root_;
  QPointer<media::WeatherControl> weather_;
  SettingsOptions* styles_;
  SettingsOptions* modes_;
  SettingsOptions* textSizes_;
  SettingsOptions* switches_;
  QString placeText_;
  QString backupNotice_;
  bool backupFailed_ = false;
  bool autostart_ = false;
  QString alertText_;
  qreal width_ = 1280;
  bool coarse_ = false;
  PermissionRequest permission_;
};

}  // namespace lunobe
