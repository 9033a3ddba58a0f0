/*
 * Holds the fixed table of windows and composes their titles. findWindowDefinition() returns
 * pointers into that table, which stay valid because it is a constant static built on the first
 * call. windowTitle() appends the window's suffix to the name exactly as given, so the name has to
 * go through normaliseDisplayName() beforehand.
 */
#include "window_definitions.h"

namespace lunobe {

const std::vector<WindowDefinition>& windowDefinitions() {
  static const std::vector<WindowDefinition> defs = {
      {.label = QStringLiteral("main"),
       .titleSuffix = QString(),
       .size = {1380, 860},
       .minimum = {1120, 720},
       .maximum = std::nullopt,
       .centred = true,
       .resizable = true,
       .transparent = false,
       .shownWhenCreated = true,
       .decorated = true,
       .alwaysOnTop = false,
       .taskbarButton = true,
       .shadow = true},
      {.label = QStringLiteral("floating"),
       .titleSuffix = QStringLiteral(" · 悬浮待办"),
       .size = {340, 500},
       .minimum = {320, 86},
       .maximum = std::nullopt,
       .centred = true,
       .resizable = true,
       .transparent = true,
       .shownWhenCreated = false,
       .decorated = false,
       .alwaysOnTop = true,
       .taskbarButton = false,
       .shadow = false},
      {.label = QStringLiteral("reminder"),
       .titleSuffix = QStringLiteral(" · 提醒"),
       .size = {440, 318},
       .minimum = {400, 290},
       .maximum = QSize(520, 380),
       .centred = true,
       .resizable = false,
       .transparent = true,
       .shownWhenCreated = false,
       .decorated = false,
       .alwaysOnTop = true,
       .taskbarButton = false,
       .shadow = false},
      {.label = QStringLiteral("companion"),
       .titleSuffix = QStringLiteral(" · 桌面伙伴"),
       .size = {190, 250},
       .minimum = {170, 220},
       .maximum = QSize(440, 540),
       .centred = false,
       .resizable = true,
       .transparent = true,
       .shownWhenCreated = false,
       .decorated = false,
       .alwaysOnTop = true,
       .taskbarButton = false,
       .shadow = false},
  };
  return defs;
}

const WindowDefinition* findWindowDefinition(const QString& label) {
  // The match is exact and case-sensitive; callers must handle null for an unknown label.
  for (const auto& d : windowDefinitions())
    if (d.label == label) return &d;
  return nullptr;
}

namespace {

// The Unicode White_Space property.
bool isWhiteSpace(char32_t c) {
  // U+200B, the zero-width space, lacks the property, so a name made only of it counts as
  // non-empty.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

QString normaliseDisplayName(const QString& name) {
  // Counting code points keeps the cut from splitting a surrogate pair: 20 emoji of one code point
  // each take 40 UTF-16 units, and the result keeps 16 emoji in 32 units.
  QList<uint> cps = name.toUcs4();
  qsizetype begin = 0, end = cps.size();
  while (begin < end && isWhiteSpace(cps[begin])) ++begin;
  while (end > begin && isWhiteSpace(cps[end - 1])) --end;
  // The limit applies after trimming, so leading blanks use up none of the 16. An empty or
  // all-blank name gives 0 here and takes the product name.
  qsizetype n = qMin<qsizetype>(end - begin, 16);
  if (n == 0) return QString::fromLatin1(kProductName);
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData() + begin), n);
}

QString windowTitle(const WindowDefinition& def, const QString& n) { return n + def.titleSuffix; }

QString windowTitle(const QString& label, const QString& n) {
  const WindowDefinition* def = findWindowDefinition(label);
  // An unknown label gets the bare name, without a suffix.
  return def ? windowTitle(*def, n) : n;
}

}  // namespace lunobe
