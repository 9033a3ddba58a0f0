#include "window_definitions.h"

namespace lunobe {

const std::vector<WindowDefinition>& windowDefinitions() {
  static const std::vector<WindowDefinition> defs = {
      {QStringLiteral("main"), QStringLiteral("Lunobe"), {1380, 860}, {1120, 720}, std::nullopt,
       true, true, false, true, true, false, true, true},
      {QStringLiteral("floating"), QStringLiteral("Lunobe · 悬浮待办"), {340, 500}, {320, 86}, std::nullopt,
       true, true, true, false, false, true, false, false},
      {QStringLiteral("reminder"), QStringLiteral("Lunobe · 提醒"), {440, 318}, {400, 290}, QSize(520, 380),
       true, false, true, false, false, true, false, false},
      {QStringLiteral("companion"), QStringLiteral("Lunobe · 桌面伙伴"), {190, 250}, {170, 220}, QSize(440, 540),
       false, true, true, false, false, true, false, false},
  };
  return defs;
}

const WindowDefinition* findWindowDefinition(const QString& label) {
  for (const auto& d : windowDefinitions())
    if (d.label == label) return &d;
  return nullptr;
}

namespace {

// The Unicode White_Space property.
bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

QString normaliseDisplayName(const QString& name) {
  QList<uint> cps = name.toUcs4();
  qsizetype begin = 0, end = cps.size();
  while (begin < end && isWhiteSpace(cps[begin])) ++begin;
  while (end > begin && isWhiteSpace(cps[end - 1])) --end;
  qsizetype n = qMin<qsizetype>(end - begin, 16);
  if (n == 0) return QStringLiteral("Lunobe");
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData() + begin), n);
}

QString windowTitle(const QString& label, const QString& n) {
  if (label == QLatin1String("floating")) return n + QStringLiteral(" · 悬浮待办");
  if (label == QLatin1String("reminder")) return n + QStringLiteral(" · 提醒");
  if (label == QLatin1String("companion")) return n + QStringLiteral(" · 桌面伙伴");
  return n;
}

}  // namespace lunobe
