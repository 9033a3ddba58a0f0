#pragma once
// The four windows of the workspace, fixed at build time.
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lunobe {

// The product name: the default display name, so the start titles.
inline constexpr const char* kProductName = "Lunobe";

struct WindowDefinition {
  QString label;
  QString titleSuffix;  // after the display name in the title
  QSize size;
  QSize minimum;
  std::optional<QSize> maximum;
  bool centred;
  bool resizable;
  bool transparent;
  bool shownWhenCreated;
  bool decorated;  // frame and title bar
  bool alwaysOnTop;
  bool taskbarButton;
  bool shadow;
};

// In start order: main, floating, reminder, companion.
const std::vector<WindowDefinition>& windowDefinitions();
const WindowDefinition* findWindowDefinition(const QString& label);

// The display name as the host applies it: Unicode white space trimmed at both
// ends, the first 16 code points kept, "Lunobe" when nothing is left.
QString normaliseDisplayName(const QString& name);
// A window's title for a normalised display name.
QString windowTitle(const WindowDefinition& def, const QString& displayName);
QString windowTitle(const QString& label, const QString& displayName);

}  // namespace lunobe
