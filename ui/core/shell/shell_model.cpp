#include "shell_model.h"

#include <cmath>

namespace lunobe {

namespace {

QVariantMap pageMap(const ShellPage& p) {
  return {{QStringLiteral("id"), QString::fromUtf8(p.id)},
          {QStringLiteral("label"), QString::fromUtf8(p.label)},
          {QStringLiteral("icon"), QString::fromUtf8(p.icon)}};
}

// Math.round: halves go up, also below zero.
long long jsRound(double v) { return static_cast<long long>(std::floor(v + 0.5)); }

double numberOr(const Json& map, const char* key, double fallback) {
  const Json* v = field(map, key);
  return v && v->is_number() ? v->get<double>() : fallback;
}

}  // namespace

bool shellNarrow(qreal windowWidth, bool coarsePointer) { return coarsePointer || windowWidth <= kNarrowWidth; }

int shellSidebarWidth(qreal windowWidth) { return windowWidth <= kSlimSidebarWidth ? 205 : 230; }

qreal shellLayoutWidth(qreal windowWidth, bool narrow) {
  return narrow ? windowWidth : std::max<qreal>(windowWidth, kMinLayoutWidth);
}

bool shellPageScrolls(const QString& pageId) {
  // The to-do page scrolls its own list, so it builds only the rows on screen.
  return pageId != QLatin1String("todos") && pageId != QLatin1String("whiteboard") && pageId != QLatin1String("workflow") &&
         pageId != QLatin1String("music");
}

QString shellCaption(const QString& displayName, const QString& pageLabel) {
  return (displayName + QStringLiteral(" / ") + pageLabel).toUpper();
}

QString shellAvatarLetter(const QString& displayName) {
  if (displayName.isEmpty()) return {};
  const int n = displayName.size() > 1 && displayName[0].isHighSurrogate() && displayName[1].isLowSurrogate() ? 2 : 1;
  return displayName.left(n);
}

WeatherChip shellWeatherChip(const Json& settings, const Json& weather) {
  WeatherChip c;
  if (!truthyField(settings, "liveWeather") || !weather.is_object()) return c;
  c.shown = true;
  c.condition = qs(weather.value("condition", Json("")));
  c.temperature = QString::number(jsRound(numberOr(weather, "temperature", 0))) + QStringLiteral("°");
  c.place = qs(weather.value("label", Json("")));
  const Json* humidity = field(weather, "humidity");
  const QString humidityText =
      humidity && humidity->is_number() ? QString::fromStdString(stringify(*humidity)) : QStringLiteral("0");
  c.tooltip = QStringLiteral("体感 ") +
              QString::number(jsRound(numberOr(weather, "apparentTemperature", numberOr(weather, "temperature", 0)))) +
              QStringLiteral("°C · 湿度 ") + humidityText + QStringLiteral("% · 点击进入设置");
  return c;
}

void ShellModel::setRoot(MainRoot* root) {
  if (root_ == root) return;
  if (root_) disconnect(root_, nullptr, this, nullptr);
  root_ = root;
  if (root_) {
    connect(root_, &MainRoot::settingsChanged, this, &ShellModel::textsChanged);
    connect(root_, &MainRoot::currentPageChanged, this, &ShellModel::textsChanged);
    connect(root_, &MainRoot::settingsChanged, this, &ShellModel::updateWeather);
    connect(root_, &MainRoot::weatherCacheChanged, this, &ShellModel::updateWeather);
  }
  updateWeather();
  emit rootChanged();
  emit textsChanged();
}

void ShellModel::setWindowWidth(qreal w) {
  if (qFuzzyCompare(w, width_)) return;
  width_ = w;
  emit layoutChanged();
}

void ShellModel::setCoarsePointer(bool c) {
  if (c == coarse_) return;
  coarse_ = c;
  emit layoutChanged();
}

QVariantList ShellModel::pages() const {
  QVariantList out;
  for (const auto& p : shellPages())
    if (std::string_view(p.id) != "settings") out << pageMap(p);
  return out;
}

QVariantList ShellModel::allPages() const {
  QVariantList out;
  for (const auto& p : shellPages()) out << pageMap(p);
  return out;
}

QVariantMap ShellModel::settingsPage() const { return pageMap(shellPages().back()); }

QString ShellModel::makerCredit() { return QStringLiteral("Crafted for quiet days · Lunobe"); }

QString ShellModel::caption() const {
  return root_ ? shellCaption(root_->displayName(), root_->pageLabel()) : QString();
}

QString ShellModel::title() const { return root_ ? root_->pageLabel() : QString(); }

QString ShellModel::avatarLetter() const { return root_ ? shellAvatarLetter(root_->displayName()) : QString(); }

bool ShellModel::pageScrolls() const { return root_ ? shellPageScrolls(root_->currentPage()) : true; }

void ShellModel::updateWeather() {
  WeatherChip next;
  if (root_) {
    const PersistedValue* weather = root_->persisted("lunobe-weather-cache-v1");
    next = shellWeatherChip(root_->area(Settings)->value(), weather ? weather->value() : Json(nullptr));
  }
  const bool changed = next.shown != chip_.shown || next.condition != chip_.condition ||
                       next.temperature != chip_.temperature || next.place != chip_.place ||
                       next.tooltip != chip_.tooltip;
  chip_ = std::move(next);
  if (changed) emit weatherChanged();
}

}  // namespace lunobe
