#pragma once
// The remembered state of each window in ".window-state.json": size and
// position of the normal (not maximised, not full-screen) window, maximised,
// visible, decorations and full screen, by window label.
#include <QByteArray>
#include <QMap>
#include <QRect>
#include <QString>

#include <optional>

namespace lunobe {

inline constexpr const char* kWindowStateFileName = ".window-state.json";

struct WindowState {
  std::optional<QRect> geometry;  // normal geometry, client area, logical pixels
  bool maximized = false;
  bool visible = false;
  bool decorated = true;
  bool fullScreen = false;
  bool operator==(const WindowState&) const = default;
};
using WindowStates = QMap<QString, WindowState>;

// A missing, unreadable or malformed file gives no states; a malformed entry
// is skipped and a malformed field keeps its default.
WindowStates readWindowStates(const QString& path);
WindowStates parseWindowStates(const QByteArray& text);
QByteArray windowStatesText(const WindowStates& states);

}  // namespace lunobe
