/*
 * Turns the settings record and theme keys held by the main root into rows and texts a settings
 * view can show, and sends edits back to that root. Pressed rows come in through the lists' chosen
 * signal, and the setters write either through patch() or straight to the theme. The rows are not
 * touched there: the root's change signals run update(), which rebuilds them. The setters look
 * values up in those rows, so update() must have filled the lists before a choice can take effect.
 * Weather, backup and autostart work is handed to others, with only the resulting texts and flags
 * kept here.
 */
#include "settings_page.h"

#include <QDir>

#include "autostart.h"
#include "host_bridge.h"
#include "main_root.h"
#include "platform.h"
#include "records.h"
#include "theme.h"

namespace lunobe {

namespace {

// The field serves both as key in the settings record and as the row's value, so a pressed row
// leads straight back to its setting.
struct SwitchRow {
  const char* field;
  const char* label;
};
// The five switches of "提醒与后台", in order.
constexpr SwitchRow kSwitches[] = {
    {"notifications", "提醒总开关：置顶弹窗与系统通知"}, {"reminderSound", "提醒时播放声音"},
    {"trayWhenActive", "音乐或计时运行时缩到托盘"},      {"rememberFloating", "记住悬浮窗位置与折叠状态"},
    {"showOnboarding", "每次启动显示新手引导"},
};

// A switch that depends on another is dimmed to this while that one is off.
constexpr qreal kDimmedOpacity = 0.48;

// Value and icon are read as Latin-1 and must stay plain ASCII; the label is read as UTF-8 because
// it holds Chinese text.
SettingsOption choice(const char* value, const char* label, bool current, const char* icon = "") {
  SettingsOption o;
  o.value = QString::fromLatin1(value);
  o.label = QString::fromUtf8(label);
  o.icon = QString::fromLatin1(icon);
  o.current = current;
  return o;
}

SettingsOption styleChoice(const char* value, const char* label, const char* note, bool current, const char* bg,
                           const char* block, const char* highlight, bool grid) {
  SettingsOption o = choice(value, label, current);
  o.note = QString::fromUtf8(note);
  o.background = QColor(QLatin1String(bg));
  o.block = QColor(QLatin1String(block));
  o.highlight = QColor(QLatin1String(highlight));
  o.grid = grid;
  return o;
}

}  // namespace

QString typedName(const QString& text, int max) { return utf16Cut(text, max); }

// The second trim is needed because the cut can end on a space: with max 16, 15 letters, a space
// and 2 more letters are cut to the 15 letters and the space, then trimmed to 15. The fallback is
// returned as given, neither trimmed nor cut.
QString leftName(const QString& text, int max, const QString& fallback) {
  const QString name = jsTrim(utf16Cut(jsTrim(text), max));
  return name.isEmpty() ? fallback : name;
}

SettingsPage::SettingsPage(MainRoot* root, QObject* parent)
    : QObject(parent),
      root_(root),
      styles_(new SettingsOptions(this)),
      modes_(new SettingsOptions(this)),
      textSizes_(new SettingsOptions(this)),
      switches_(new SettingsOptions(this)),
      permission_([] { return notificationsAvailable(); }) {
  connect(styles_, &SettingsOptions::chosen, this, &SettingsPage::setStyle);
  connect(modes_, &SettingsOptions::chosen, this, &SettingsPage::setMode);
  connect(textSizes_, &SettingsOptions::chosen, this, &SettingsPage::setTextSize);
  // A press carries only the key, so the new state is the opposite of what the row shows now.
  connect(switches_, &SettingsOptions::chosen, this, [this](const QString& key) {
    if (const SettingsOption* row = switches_->find(key)) setSwitch(key, !row->current);
  });
  // Without a root the lists stay empty, so the setters that look up a row find none and do
  // nothing.
  if (!root_) return;
  connect(root_, &MainRoot::settingsChanged, this, &SettingsPage::update);
  connect(root_, &MainRoot::themeChanged, this, &SettingsPage::update);
  connect(root_, &MainRoot::weatherChanged, this, &SettingsPage::followWeather);
  connect(root_, &MainRoot::alert, this, &SettingsPage::showAlert);
  followWeather();
  update();
  open();
}

void SettingsPage::open() {
  readAutostart();  // lunobe --autostart or the desktop's own settings may have changed it
  // A location that is missing or not an object gives an empty form. Text typed but not searched
  // for is replaced as well.
  const Json* loc = root_ ? field(root_->area(Settings)->value(), "weatherLocation") : nullptr;
  setPlaceText(loc && loc->is_object() ? textOf(*loc, "label") : QString());
  if (!backupNotice_.isEmpty()) {
    backupNotice_.clear();
    backupFailed_ = false;
    emit backupNoticeChanged();
  }
}

void SettingsPage::followWeather() {
  media::WeatherControl* next = root_ ? root_->weather() : nullptr;
  // Returning here for the same control keeps placeChosen from being connected twice.
  if (next == weather_) return;
  // Drops every connection from the old control to this page, so a late answer from it cannot
  // overwrite the form. A control already destroyed reads as null here and needs no disconnect.
  if (weather_) disconnect(weather_, nullptr, this, nullptr);
  weather_ = next;
  // A place found goes into the form.
  if (weather_) connect(weather_, &media::WeatherControl::placeChosen, this, &SettingsPage::setPlaceText);
}

void SettingsPage::update() {
  if (!root_) return;
  const Json& s = root_->area(Settings)->value();

  const QString style = Theme::normalizeStyle(root_->themeStyle());
  styles_->setRows({
      styleChoice("tech", "极简科技", "克制、清晰、冷静", style == "tech", "#10121a", "#292b36", "#8d7cf8", false),
      styleChoice("cyber", "赛博朋克", "霓虹、网格、高对比", style == "cyber", "#06111a", "#0f2d36", "#55ffe4", true),
      styleChoice("literary", "文艺", "纸感、暖色、柔和", style == "literary", "#e9dfcf", "#cdbda8", "#9c6244", false),
  });

  const QString mode = Theme::normalizeMode(root_->themeMode());
  modes_->setRows({choice("light", "浅色", mode == "light", "sun"), choice("dark", "深色", mode == "dark", "moon")});

  const QString size = root_->textSize();
  textSizes_->setRows({choice("standard", "标准", size == "standard"),
                       choice("comfortable", "舒适", size == "comfortable"), choice("large", "大字", size == "large")});

  const bool notifications = truthyField(s, "notifications");
  std::vector<SettingsOption> rows;
  for (const SwitchRow& r : kSwitches) {
    SettingsOption o = choice(r.field, r.label, truthyField(s, r.field));
    // The sound follows the reminders: greyed while they are off, its value kept.
    if (std::string_view(r.field) == "reminderSound" && !notifications) {
      // setSwitch() checks this flag, so pressing the dimmed row changes nothing, while current
      // still shows the stored value.
      o.enabled = false;
      o.opacity = kDimmedOpacity;
    }
    rows.push_back(std::move(o));
  }
  switches_->setRows(std::move(rows));
  // The name texts and companionEnabled are read from the record on demand, so this signal is what
  // makes their bindings read again.
  emit settingsChanged();
}

QString SettingsPage::displayNameText() const {
  return root_ ? textOf(root_->area(Settings)->value(), "displayName") : QString();
}

QString SettingsPage::companionNameText() const {
  return root_ ? textOf(root_->area(Settings)->value(), "companionName") : QString();
}

bool SettingsPage::companionEnabled() const {
  return root_ && truthyField(root_->area(Settings)->value(), "companionEnabled");
}

void SettingsPage::setPlaceText(const QString& text) {
  if (text == placeText_) return;
  placeText_ = text;
  emit placeTextChanged();
}

// The qualifier picks the free function; without it the method would call itself.
QString SettingsPage::dataFolder() { return lunobe::dataFolder(); }

void SettingsPage::setWindowWidth(qreal w) {
  if (qFuzzyCompare(w, width_)) return;
  width_ = w;
  emit layoutChanged();
}

// A coarse pointer makes the page narrow at any width but does not stack the form: at 1280 with
// touch, narrow is true and formStacked is false.
void SettingsPage::setCoarsePointer(bool c) {
  if (c == coarse_) return;
  coarse_ = c;
  emit layoutChanged();
}

// Changes one key in a copy of the record, then passes the whole copy through repairSettings()
// before it is stored. The value is captured by reference and moved out, so the function given to
// update() can run only once, and only during this call.
void SettingsPage::patch(const char* key, Json value) {
  if (!root_) return;
  PersistedValue* settings = root_->area(Settings);
  settings->update([key, &value](const Json& s) {
    Json next = s;
    next[key] = std::move(value);
    return repairSettings(next);
  });
}

void SettingsPage::setStyle(const QString& style) {
  if (root_ && styles_->find(style)) root_->setThemeStyle(style);
}

void SettingsPage::setMode(const QString& mode) {
  if (root_ && modes_->find(mode)) root_->setThemeMode(mode);
}

void SettingsPage::setTextSize(const QString& size) {
  if (textSizes_->find(size)) patch("textSize", Json(ss(size)));
}

void SettingsPage::setSwitch(const QString& key, bool on) {
  const SettingsOption* row = switches_->find(key);
  // Refuses keys that are not among the switches, so a caller cannot write other fields of the
  // record this way. The row is not used after patch(), which may lead to update() replacing the
  // rows.
  if (!row || !row->enabled) return;
  const std::string name = ss(key);
  patch(name.c_str(), Json(on));
  // Asked only when reminders are turned on, after the setting is written. The answer is not used,
  // so a refusal leaves the switch as it is.
  if (on && key == QLatin1String("notifications") && permission_) permission_();
}

void SettingsPage::setCompanionEnabled(bool on) {
  // The main root follows the setting and shows or hides the window.
  patch("companionEnabled", Json(on));
}

// The fallback is left out while typing, so the box can be emptied before a new name is entered;
// leaveDisplayName() fills it in.
void SettingsPage::typeDisplayName(const QString& text) {
  patch("displayName", Json(ss(typedName(text, kDisplayNameMax))));
}

// The name can differ from the typed text, hence the return value: " Ann " gives "Ann", and only
// spaces give "Lunobe".
QString SettingsPage::leaveDisplayName(const QString& text) {
  const QString name = leftName(text, kDisplayNameMax, QStringLiteral("Lunobe"));
  patch("displayName", Json(ss(name)));
  return name;
}

void SettingsPage::typeCompanionName(const QString& text) {
  patch("companionName", Json(ss(typedName(text, kCompanionNameMax))));
}

QString SettingsPage::leaveCompanionName(const QString& text) {
  const QString name = leftName(text, kCompanionNameMax, QStringLiteral("小栖"));
  patch("companionName", Json(ss(name)));
  return name;
}

void SettingsPage::showCompanion() {
  if (companionEnabled() && root_ && root_->bridge()) root_->bridge()->showCompanionWindow();
}

// The place found comes back through placeChosen and replaces the typed text.
void SettingsPage::searchPlace() {
  if (weather_) weather_->searchPlace(placeText_);
}

void SettingsPage::useCurrentPosition() {
  if (weather_) weather_->useCurrentPosition();
}

void SettingsPage::backup() {
  if (!root_) return;
  const QString path = root_->exportBackup();
  // An empty path means the export failed. Flag and notice are both set before the signal they
  // share, so a binding never sees one without the other.
  backupFailed_ = path.isEmpty();
  backupNotice_ = backupFailed_ ? QStringLiteral("备份没有保存：下载文件夹无法写入")
                                : QStringLiteral("已保存到 ") + QDir::toNativeSeparators(path);
  emit backupNoticeChanged();
}

void SettingsPage::restore() {
  HostBridge* bridge = root_ ? root_->bridge() : nullptr;
  if (!bridge || !bridge->desktopMode()) return;
  // The answer may arrive after the page is gone; the guarded pointer is then null and the choice
  // is dropped.
  QPointer<SettingsPage> self(this);
  bridge->api()->pickFiles(bridge->windowLabel(), QStringLiteral("从备份恢复"), {QStringLiteral("备份文件 (*.json)")},
                           [self](const QStringList& files) {
                             // Choosing nothing does nothing.
                             if (self && !files.isEmpty()) self->restoreFrom(files.first());
                           });
}

void SettingsPage::restoreFrom(const QString& path) {
  if (root_) root_->restoreBackup(path);
}

void SettingsPage::showAlert(const QString& text) {
  // Repeating the text already shown emits nothing; once dismissAlert() has emptied it, the same
  // message can appear again.
  if (text == alertText_) return;
  alertText_ = text;
  emit alertTextChanged();
}

void SettingsPage::setAutostart(bool on) {
  QString error;
  if (!lunobe::setAutostart(on, &error)) showAlert(QStringLiteral("无法更改登录时启动：") + error);
  // Read back even after a failure, so the property follows the actual login entry and not the
  // requested state.
  readAutostart();
}

void SettingsPage::readAutostart() {
  if (autostart_ != autostartEnabled()) {
    autostart_ = !autostart_;
    emit autostartChanged();
  }
}

void SettingsPage::dismissAlert() { showAlert(QString()); }

void SettingsPage::openGuide() {
  if (root_) root_->openGuide();
}

}  // namespace lunobe
