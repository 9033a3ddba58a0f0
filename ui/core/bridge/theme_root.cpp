/*
 * Holds the theme's mode and style as persisted values over one store and passes a change of
 * either on as the single themeChanged signal, so both properties are read again together.
 */
#include "theme_root.h"

#include "host_bridge.h"
#include "stored_value.h"

namespace lunobe {

ThemeRoot::ThemeRoot(Store& store, HostBridge* bridge, QObject* parent)
    : QObject(parent), store_(store), bridge_(bridge) {
  mode_ = persistArea(store_, this, areas()[ThemeMode]);
  style_ = persistArea(store_, this, areas()[ThemeStyle]);
  connect(mode_.get(), &PersistedValue::changed, this, &ThemeRoot::themeChanged);
  connect(style_.get(), &PersistedValue::changed, this, &ThemeRoot::themeChanged);
}

QString ThemeRoot::themeMode() const { return qs(mode_->value()); }
QString ThemeRoot::themeStyle() const { return qs(style_->value()); }

}  // namespace lunobe
