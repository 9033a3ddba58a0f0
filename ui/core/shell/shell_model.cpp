/*
 * Derives what the window shell displays from three inputs: the main root, the window width and
 * whether the pointer is coarse. The free functions hold the layout and text rules, and ShellModel
 * applies them on each read, so its setters only store the input and emit the matching signal. The
 * weather chip is the exception: it is copied into chip_ and signalled only when the copy differs.
 */
#include "shell_model.h"

#include <algorithm>

namespace lunobe {

namespace {

QVariantMap pageMap(const ShellPage& p) {
  return {{QStringLiteral("id"), QString::fromUtf8(p.id)},
          {QStringLiteral("label"), QString::fromUtf8(p.label)},
          {QStringLiteral("icon"), QString::fromUtf8(p.icon)}};
}

}  // namespace

// The limit itself counts as narrow: 900 gives the narrow layout, 901 the wide one unless the
// pointer is coarse.
bool shellNarrow(qreal windowWidth, bool coarsePointer) { return coarsePointer || windowWidth <= kNarrowWidth; }

int shellSidebarWidth(qreal windowWidth) { return windowWidth <= kSlimSidebarWidth ? 205 : 230; }

qreal shellLayoutWidth(qreal windowWidth, bool narrow) {
  // A wide layout in a 950 pixel window is still laid out at 1080; a narrow one follows the window
  // exactly.
  return narrow ? windowWidth : std::max<qreal>(windowWidth, kMinLayoutWidth);
}

bool shellPageScrolls(const QString& pageId) {
  // The to-do page scrolls its own list, so it builds only the rows on screen.
  return pageId != QLatin1String("todos") && pageId != QLatin1String("whiteboard") &&
         pageId != QLatin1String("workflow") && pageId != QLatin1String("music");
}

QString shellCaption(const QString& displayName, const QString& pageLabel) {
  return (displayName + QStringLiteral(" / ") + pageLabel).toUpper();
}

QString shellAvatarLetter(const QString& displayName) {
  if (displayName.isEmpty()) return {};
  // Takes two UTF-16 units when the name starts with a surrogate pair, such as an emoji, since one
  // unit alone would be half a character. The size test comes first so that index 1 exists.
  const int n = displayName.size() > 1 && displayName[0].isHighSurrogate() && displayName[1].isLowSurrogate() ? 2 : 1;
  return displayName.left(n);
}

void ShellModel::setRoot(MainRoot* root) {
  if (root_ == root) return;
  // Drops every connection from the old root, or its changes would still reach this model.
  if (root_) disconnect(root_, nullptr, this, nullptr);
  root_ = root;
  if (root_) {
    connect(root_, &MainRoot::settingsChanged, this, &ShellModel::textsChanged);
    connect(root_, &MainRoot::currentPageChanged, this, &ShellModel::textsChanged);
    connect(root_, &MainRoot::weatherChanged, this, &ShellModel::followWeather);
  }
  // Runs after root_ is set, because it reads the weather control from the new root, or clears the
  // chip when there is none.
  followWeather();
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

// Relies on shellPages() being non-empty and ending with the settings entry.
QVariantMap ShellModel::settingsPage() const { return pageMap(shellPages().back()); }

QString ShellModel::makerCredit() { return QStringLiteral("Crafted for quiet days · Lunobe"); }

QString ShellModel::caption() const {
  return root_ ? shellCaption(root_->displayName(), root_->pageLabel()) : QString();
}

QString ShellModel::title() const { return root_ ? root_->pageLabel() : QString(); }

QString ShellModel::avatarLetter() const { return root_ ? shellAvatarLetter(root_->displayName()) : QString(); }

bool ShellModel::pageScrolls() const { return root_ ? shellPageScrolls(root_->currentPage()) : true; }

void ShellModel::followWeather() {
  media::WeatherControl* next = root_ ? root_->weather() : nullptr;
  // Reconnects only when the control is a different object, so repeated weatherChanged signals
  // don't stack up connections to updateWeather.
  if (weather_ != next) {
    if (weather_) disconnect(weather_, nullptr, this, nullptr);
    weather_ = next;
    if (weather_) connect(weather_, &media::WeatherControl::changed, this, &ShellModel::updateWeather);
  }
  updateWeather();
}

void ShellModel::updateWeather() {
  // Starts as a hidden chip with empty texts, which is what stays when there is no control or it
  // hides its chip.
  WeatherChip next;
  if (weather_ && weather_->chipShown())
    next = {true, weather_->chipText(), weather_->chipPlace(), weather_->chipTooltip()};
  if (next == chip_) return;
  chip_ = std::move(next);
  emit weatherChanged();
}

}  // namespace lunobe
