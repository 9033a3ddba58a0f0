/*
 * Keeps the theme's mode and style as two persisted values in the store, set up with "dark" and
 * "tech", and passes a change of either one on as the same themeChanged signal.
 */
#include "theme_root.h"

#include "host_bridge.h"

namespace lunobe {

ThemeRoot::ThemeRoot(Store& store, HostBridge* bridge, QObject* parent)
    : QObject(parent), store_(store), bridge_(bridge) {
  mode_ = std::make_unique<PersistedValue>(store_, this, "lunobe-theme-mode", Json("dark"));
  style_ = std::make_unique<PersistedValue>(store_, this, "lunobe-theme-style", Json("tech"));
  connect(mode_.get(), &PersistedValue::changed, this, &ThemeRoot::themeChanged);
  connect(style_.get(), &PersistedValue::changed, this, &ThemeRoot::themeChanged);
}

QString ThemeRoot::themeMode() const { return qs(mode_->value()); }
QString ThemeRoot::themeStyle() const { return qs(style_->value()); }

}  // namespace lunobe
