/*
 * Holds a window's areas and settings in persisted values and turns their changes into property
 * signals, host commands and snapshot saves. The constructor binds and connects the values, then
 * queues start(), which loads the snapshot in the main window. Until that load ends, area changes
 * start no save and the companion window is left alone. A settings edit is stored first and comes
 * back through the value's changed signal to onSettingsChanged(), which updates the host. In
 * floating mode there is no SnapshotFlow, so the snapshot calls do nothing.
 */
#include "main_root.h"

#include <algorithm>

#include <QDebug>
#include <QFile>
#include <QLocale>

#include "clock.h"
#include "page_registry.h"
#include "platform.h"
#include "qml_json.h"
#include "records.h"
#include "regular_file.h"
#include "stored_value.h"

namespace lunobe {

QString displayNameOf(const Json& settings) {
  const Json* n = field(settings, "displayName");
  QString name = n && n->is_string() ? qs(*n) : QString();
  return name.isEmpty() ? QStringLiteral("Lunobe") : name;
}

MainRoot::MainRoot(Store& store, HostBridge* bridge, bool floatingMode, QObject* parent)
    : QObject(parent), store_(store), bridge_(bridge), floating_(floatingMode) {
  // The areas first: the defaults of the selected ids read them.
  for (int a = 0; a < AreaCount; ++a) areas_[a] = hold(lunobe::areas()[a]);
  for (const StoredArea& key : otherStoredKeys())
    if (key.inMainRoot) hold(key);
  // Must follow both loops: persisted() searches only the values already held, and weatherCache()
  // uses this pointer without a null test.
  weather_ = persisted("lunobe-weather-cache-v1");

  // Every area can trigger a snapshot save; the theme, to-do and settings areas also get a handler
  // or signal of their own below.
  for (int a = 0; a < AreaCount; ++a) connect(areas_[a], &PersistedValue::changed, this, &MainRoot::onAreaChanged);
  connect(areas_[ThemeMode], &PersistedValue::changed, this, &MainRoot::themeChanged);
  connect(areas_[ThemeStyle], &PersistedValue::changed, this, &MainRoot::themeChanged);
  connect(areas_[Todos], &PersistedValue::changed, this, &MainRoot::todosChanged);
  connect(areas_[Settings], &PersistedValue::changed, this, &MainRoot::onSettingsChanged);
  connect(weather_, &PersistedValue::changed, this, &MainRoot::weatherCacheChanged);

  connect(&store_, &Store::healthChanged, this, &MainRoot::saveHealthChanged);
  if (!floating_) {
    // The load step captures a copy of the record flags instead of this, so it touches no
    // persisted value. The first and last steps do read and write the areas.
    flow_ = std::make_unique<SnapshotFlow>(
        store_, bridge_,
        SnapshotFlow::Parts{
            [this] { return areaValues(); },
            [asRecords = recordAreas()](const Json& s) { return prepareLoad(s, asRecords); },
            [this](PreparedAreas areas, const AreaValues& atStart) { applySnapshot(std::move(areas), atStart); }});
    connect(flow_.get(), &SnapshotFlow::saved, this, &MainRoot::snapshotSaved);
    connect(flow_.get(), &SnapshotFlow::healthChanged, this, &MainRoot::saveHealthChanged);
  }

  // Duties that run at once; the view applies the theme from the properties.
  QMetaObject::invokeMethod(this, &MainRoot::start, Qt::QueuedConnection);
  // No change signal has come yet, so this call gives the host the first name: lastName_ starts
  // empty and displayName() never is. The companion step inside returns early because loaded_ is
  // still false.
  onSettingsChanged();
}

// flow_ is the last member and so is destroyed first, while the persisted values its callbacks use
// still exist. Keep it declared after them.
MainRoot::~MainRoot() = default;

void MainRoot::setImmersive(bool on) {
  if (on == immersive_) return;
  immersive_ = on;
  emit immersiveChanged();
}

// values_ owns the object through a unique_ptr, so the returned pointer stays valid when the
// vector grows.
PersistedValue* MainRoot::hold(const StoredArea& area) {
  values_.push_back(persistArea(store_, this, area));
  return values_.back().get();
}

PersistedValue* MainRoot::persisted(const std::string& key) const {
  for (const auto& v : values_)
    if (v->key() == key) return v.get();
  return nullptr;
}

AreaValues MainRoot::areaValues() const {
  AreaValues out;
  // A list held as records goes as its records: its text is made on the snapshot's thread.
  for (int a = 0; a < AreaCount; ++a)
    out[a] = areas_[a]->holdsRecords() ? AreaValue(areas_[a]->sharedRecords()) : AreaValue(areas_[a]->shared());
  return out;
}

void MainRoot::start() {
  if (floating_) return;  // only the main window loads and saves snapshots
  const bool withHost = bridge_ != nullptr;
  // The guide waits for the load because the snapshot may replace the settings that hold
  // showOnboarding. guideDecided_ limits this to one decision per run, and without a bridge the
  // guide does not open by itself.
  flow_->start([this, withHost] {
    onSnapshotLoaded();
    if (withHost && !guideDecided_) {
      guideDecided_ = true;
      if (truthyField(areas_[Settings]->value(), "showOnboarding")) openGuide();
    }
  });
}

// loaded_ must be set before syncCompanion(), which does nothing while it is false.
void MainRoot::onSnapshotLoaded() {
  loaded_ = true;
  emit snapshotLoadedChanged();
  syncCompanion();
}

std::array<bool, AreaCount> MainRoot::recordAreas() const {
  std::array<bool, AreaCount> out{};
  for (int a = 0; a < AreaCount; ++a) out[a] = areas_[a]->holdsRecords();
  return out;
}

void MainRoot::applySnapshot(PreparedAreas areas, const AreaValues& atStart) {
  // Taken once before the loop, so an area that changes as a side effect of setting an earlier one
  // is not mistaken for a newer edit.
  const AreaValues now = areaValues();
  for (auto& [area, value] : areas) {
    // Changed in this run while the file was read: that change is the newer one.
    if (now[area].identity() != atStart[area].identity()) continue;
    PersistedValue* v = areas_[area];
    // Records only come for an area held as records.
    if (value.records)
      v->setRecords(std::make_shared<const RecordList>(value.records->sharingWith(v->records())));
    else
      v->set(value.value);
  }
}

// Changes made before the load has finished start no save, which keeps early values from replacing
// the snapshot still being read.
void MainRoot::onAreaChanged() {
  if (!loaded_ || !flow_) return;
  flow_->changed();
}

// Unlike onAreaChanged(), this does not wait for loaded_.
void MainRoot::saveSnapshotNow() {
  if (flow_) flow_->saveNow();
}

void MainRoot::waitForSnapshotWork() {
  if (flow_) flow_->waitForWork();
}

bool MainRoot::saveFailing() const { return !store_.writable() || (flow_ && flow_->failing()); }

QString MainRoot::saveLabel() const {
  return saveFailing() ? QStringLiteral("保存失败") : QStringLiteral("本地已保存");
}

// Both causes can hold at once, and each then gets its own line; the text is empty while saving
// works.
QString MainRoot::saveError() const {
  QStringList errors;
  if (!store_.writable()) errors << QStringLiteral("本地数据无法写入：") + store_.writeError();
  if (flow_ && flow_->failing()) errors << flow_->error();
  return errors.join(QLatin1Char('\n'));
}

QString MainRoot::themeMode() const {
  const Json& v = areas_[ThemeMode]->value();
  return v.is_string() ? qs(v) : QString();
}
QString MainRoot::themeStyle() const {
  const Json& v = areas_[ThemeStyle]->value();
  return v.is_string() ? qs(v) : QString();
}
void MainRoot::setThemeMode(const QString& m) { areas_[ThemeMode]->set(Json(ss(m))); }
void MainRoot::setThemeStyle(const QString& s) { areas_[ThemeStyle]->set(Json(ss(s))); }

// Any mode other than "dark", including the empty text of an unset value, switches to dark.
void MainRoot::toggleThemeMode() { setThemeMode(themeMode() == QLatin1String("dark") ? "light" : "dark"); }

QString MainRoot::textSize() const {
  const Json* t = field(areas_[Settings]->value(), "textSize");
  return t && t->is_string() ? qs(*t) : QStringLiteral("comfortable");
}

QVariantMap MainRoot::settingsMap() const { return toVariant(areas_[Settings]->value()).toMap(); }

QString MainRoot::displayName() const { return displayNameOf(areas_[Settings]->value()); }

// Keys in the patch replace whole values, so a nested map is not merged; other keys stay. The
// value is set once, after all keys are in and the record is repaired.
void MainRoot::updateSettings(const QVariantMap& patch) {
  Json s = areas_[Settings]->value();
  for (auto it = patch.begin(); it != patch.end(); ++it) s[ss(it.key())] = fromVariant(it.value());
  areas_[Settings]->set(repairSettings(s));
}

void MainRoot::onSettingsChanged() {
  emit settingsChanged();
  // The display name goes to the host at start and on every change; the view
  // applies the text size from the property.
  QString name = displayName();
  // Other settings changes also arrive here; the comparison keeps them from sending the same name
  // again.
  if (name != lastName_) {
    lastName_ = name;
    if (bridge_) bridge_->setDisplayName(name);
  }
  syncCompanion();
}

void MainRoot::syncCompanion() {
  if (floating_ || !loaded_ || !bridge_) return;
  const Json* c = field(areas_[Settings]->value(), "companionEnabled");
  Json enabled = c ? *c : Json(false);
  // A null lastCompanion_ means nothing was sent yet, so the first call after the load always
  // sends. With companionEnabled absent, for example, hide is sent once, and later settings
  // changes that leave it absent send nothing.
  if (lastCompanion_ == enabled && !lastCompanion_.is_null()) return;
  lastCompanion_ = enabled;
  if (truthy(enabled))
    bridge_->showCompanionWindow();
  else
    bridge_->hideCompanionWindow();
}

void MainRoot::setCurrentPage(const QString& p) {
  if (p == page_) return;
  page_ = p;
  emit currentPageChanged();
}

// An unknown page id gets the first page's label, so the page list must not be empty.
QString MainRoot::pageLabel() const {
  for (const ShellPage& p : shellPages())
    if (page_ == QLatin1String(p.id)) return QString::fromUtf8(p.label);
  return QString::fromUtf8(shellPages().front().label);
}

int MainRoot::openTodoCount() const {
  const SharedRecords& list = areas_[Todos]->sharedRecords();
  // The same list object as last time means the stored count still holds, and no record is looked
  // at.
  if (list == openFacts_.list()) return openCount_;
  const auto& open = openFacts_.follow(
      list,
      [](const RecordValue& t) {
        static const RecordValue::Name completed("completed");
        return char(!t.truthy(completed));
      },
      FactsMaking::AnyThread);
  // Each flag is 1 for an open to-do. Three to-dos with the second completed give 1, 0, 1, so the
  // count is 2.
  openCount_ = int(std::count(open.begin(), open.end(), char(1)));
  return openCount_;
}

// Month and day carry no leading zero: Wednesday, 5 March gives "3月5日周三". The weekday is Chinese
// whatever the system language.
QString MainRoot::dateLabel() const {
  QDate d = Clock::get().now().date();
  return QString::number(d.month()) + QStringLiteral("月") + QString::number(d.day()) + QStringLiteral("日") +
         QLocale(QLocale::Chinese, QLocale::China).dayName(d.dayOfWeek(), QLocale::ShortFormat);
}

QString MainRoot::weatherLabel() const { return weatherControl_ ? weatherControl_->floatingLabel() : QString(); }

void MainRoot::attachWeather(media::WeatherControl* control) {
  if (weatherControl_ == control) return;
  // Without this the previous control would go on triggering weatherLabelChanged after it was
  // replaced.
  if (weatherControl_) disconnect(weatherControl_, nullptr, this, nullptr);
  weatherControl_ = control;
  if (control) connect(control, &media::WeatherControl::changed, this, &MainRoot::weatherLabelChanged);
  emit weatherChanged();
  emit weatherLabelChanged();
}

QVariant MainRoot::weatherCache() const { return toVariant(weather_->value()); }

void MainRoot::openFloatingWindow() {
  // The fallback appears only when the command could not be sent. A failure the host reports later
  // is ignored here.
  bool sent = bridge_ && bridge_->showFloatingWindow(HostCallback([](HostResult) {}));
  if (!sent && !fallbackShown_) {
    fallbackShown_ = true;
    emit floatingFallbackShownChanged();
  }
}

void MainRoot::closeFloatingFallback() {
  if (!fallbackShown_) return;
  fallbackShown_ = false;
  emit floatingFallbackShownChanged();
}

// Built from the values held now, not from the last saved snapshot, so changes not yet saved are
// included.
QString MainRoot::exportBackup() {
  Json snap = buildSnapshot(areaValues(), nowIso());
  QString error;
  QString path = saveTextAsFile(qs(backupFileName(ss(displayName()))), stringifyIndented(snap, 2), &error);
  if (path.isEmpty())
    qWarning().noquote() << "backup could not be saved:" << error;
  else
    emit backupSaved(path);
  return path;
}

bool MainRoot::restoreBackup(const QString& path) {
  if (path.isEmpty()) return false;
  // Only a regular file is read: a FIFO picked by mistake cannot hold the window up.
  FileRead file = readRegularFile(path);
  std::optional<Json> parsed;
  if (file.ok())
    parsed = tryParseDocument(std::string_view(file.bytes.constData(), static_cast<size_t>(file.bytes.size())));
  // Checked before any area is set, so an unreadable file leaves the present data as it was.
  if (!parsed || parsed->is_null()) {
    emit alert(QStringLiteral("这个备份文件无法读取。"));
    return false;
  }
  // Read before the areas are replaced, since the backup may bring another name; the notification
  // uses the old one.
  QString before = displayName();
  // Setting goes through the persisted values, so views update as after an edit. Areas that
  // restoreRules() does not return keep their values.
  for (auto& [area, value] : restoreRules(*parsed)) areas_[area]->set(std::move(value));
  showSystemNotification(QStringLiteral("恢复完成"), before + QStringLiteral("已经载入备份中的数据。"));
  return true;
}

void MainRoot::openGuide() {
  if (guideShown_) return;
  guideShown_ = true;
  emit guideShownChanged();
}

void MainRoot::renameFromGuide(const QString& name) {
  // Trimming comes first so that blanks do not use up the 16 units: three spaces and 16 letters
  // keep all 16 letters, while cutting first would keep 13. A name of blanks alone changes
  // nothing.
  QString n = utf16Cut(jsTrim(name), 16);
  if (n.isEmpty()) return;
  Json s = areas_[Settings]->value();
  s["displayName"] = ss(n);
  areas_[Settings]->set(repairSettings(s));
}

void MainRoot::closeGuide(bool doNotShowAgain) {
  // Stores false in the same field that start() tests, so the guide stays closed at the next
  // start. This happens even if the guide is not showing.
  if (doNotShowAgain) {
    Json s = areas_[Settings]->value();
    s["showOnboarding"] = false;
    areas_[Settings]->set(repairSettings(s));
  }
  if (guideShown_) {
    guideShown_ = false;
    emit guideShownChanged();
  }
}

}  // namespace lunobe
