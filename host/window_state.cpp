/*
 * Converts window states between JSON text and a map keyed by window label. Reader and writer
 * share their key names only by convention, so a key renamed in parseWindowStates() must be
 * renamed in windowStatesText() too, or the saved value falls back to its default.
 */
#include "window_state.h"

#include <QFile>

#include <cmath>

#include "json.h"
#include "regular_file.h"

namespace lunobe {
namespace {

std::optional<int> intField(const Json& map, const char* key) {
  const Json* v = field(map, key);
  if (!v || !v->is_number()) return std::nullopt;
  double d = v->get<double>();
  // The range is tested before the cast because converting a double that int cannot hold is
  // undefined. Fractions are cut toward zero: 12.9 gives 12.
  if (!std::isfinite(d) || d < -1e6 || d > 1e6) return std::nullopt;
  return int(d);
}

bool boolField(const Json& map, const char* key, bool fallback) {
  const Json* v = field(map, key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

}  // namespace

WindowStates parseWindowStates(const QByteArray& text) {
  WindowStates out;
  auto parsed = tryParse(std::string_view(text.constData(), size_t(text.size())));
  if (!parsed || !parsed->is_object()) return out;
  for (auto it = parsed->begin(); it != parsed->end(); ++it) {
    const Json& e = it.value();
    if (!e.is_object()) continue;
    WindowState s;
    auto x = intField(e, "x"), y = intField(e, "y"), w = intField(e, "width"), h = intField(e, "height");
    // Geometry is all or nothing: a width of 0 or a missing "y" leaves it unset, while the flags
    // below are still read. Negative positions are accepted.
    if (x && y && w && h && *w > 0 && *h > 0) s.geometry = QRect(*x, *y, *w, *h);
    s.maximized = boolField(e, "maximized", false);
    s.visible = boolField(e, "visible", false);
    s.decorated = boolField(e, "decorations", true);
    s.fullScreen = boolField(e, "fullscreen", false);
    out.insert(QString::fromStdString(it.key()), s);
  }
  return out;
}

WindowStates readWindowStates(const QString& path) {
  // Only a regular file: a FIFO in its place must not hold up the start.
  FileRead f = readRegularFile(path);
  if (!f.ok()) return {};
  return parseWindowStates(f.bytes);
}

QByteArray windowStatesText(const WindowStates& states) {
  Json root = Json::object();
  for (auto it = states.begin(); it != states.end(); ++it) {
    const WindowState& s = it.value();
    Json e = Json::object();
    // Unset geometry writes none of its four keys, so reading the text back leaves it unset again.
    if (s.geometry) {
      e["width"] = s.geometry->width();
      e["height"] = s.geometry->height();
      e["x"] = s.geometry->x();
      e["y"] = s.geometry->y();
    }
    e["maximized"] = s.maximized;
    e["visible"] = s.visible;
    e["decorations"] = s.decorated;
    e["fullscreen"] = s.fullScreen;
    root[it.key().toStdString()] = std::move(e);
  }
  return QByteArray::fromStdString(stringifyIndented(root, 2));
}

}  // namespace lunobe
