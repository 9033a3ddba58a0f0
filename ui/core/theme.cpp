/*
 * Turns the names of a style, a mode and a text size into colours, shadows, sizes and fonts. Each
 * pair of style and mode selects one of six constant columns of CSS colour texts, which palette()
 * parses into a ThemePalette. Theme keeps the current palette and sizes, and replaces them only
 * when a normalised name really changes, then emits a signal. Unknown names fall back to a
 * default, so any text may be passed in. Font lists are matched against the installed fonts only
 * once a QGuiApplication exists.
 */
#include "theme.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QVariantMap>

#include <array>

namespace lunobe {

namespace {

// Returns -1 for a character that is not a hex digit, which cssColor() uses to reject the text.
int hexDigit(QChar c) {
  const ushort u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

// One column of the palette table, as written there (CSS colour texts).
struct Column {
  // The columns below are filled by position, so the order of these fields is part of the table:
  // two swapped colour fields would still compile and show the wrong colours.
  const char* bg;
  const char* sidebar;
  const char* surface;
  const char* surfaceSolid;
  const char* surfaceRaised;
  const char* text;
  const char* muted;
  const char* faint;
  const char* line;
  const char* lineStrong;
  const char* accent;
  const char* accentBright;
  const char* accentSoft;
  const char* mint;
  const char* danger;
  std::array<ThemeShadow, 2> shadows;  // a zero-blur second layer means none
  int radius;
  // "grid" or "dots", words that ShellPatternItem takes as its kind.
  const char* patternKind;
  const char* patternColor;
  // Each triple is red, green and blue from 0 to 255, without alpha.
  std::array<int, 3> floatPanelA, floatPanelB, floatText, floatAccent, floatControl,
      floatControlText;
};

ThemeShadow sh(qreal x, qreal y, qreal blur, const char* color) {
  return {x, y, blur, cssColor(QString::fromLatin1(color))};
}

// Expects normalised names; a style it does not know gives tech, and a mode other than "light"
// gives dark. The columns are static, so the returned reference stays valid.
const Column& column(const QString& style, const QString& mode) {
  static const Column techDark{
      "#0b0c11", "#0d0e14f5", "#181922bd", "#191a23", "#21222d", "#f3f3f7", "#9a9caa",
      "#626473", "#ffffff13", "#ffffff24", "#8d7cf8", "#aa9cff", "#8d7cf824", "#55c8b2",
      "#e67b89", {sh(0, 22, 60, "#0000004d"), ThemeShadow{}}, 16, "dots", "#ffffff09",
      {35, 37, 49}, {8, 10, 16}, {245, 245, 248}, {170, 156, 255}, {245, 245, 248},
      {17, 17, 20}};
  static const Column techLight{
      "#f3f3f6", "#f8f8fafa", "#ffffffc7", "#ffffff", "#f1f1f6", "#24252d", "#6f7180",
      "#999ba7", "#1c1d2614", "#1c1d2624", "#7562e7", "#6651dc", "#7562e71c", "#55c8b2",
      "#e67b89", {sh(0, 20, 60, "#2f2a4c17"), ThemeShadow{}}, 16, "dots", "#1e1e2a0b",
      {255, 255, 255}, {228, 226, 241}, {36, 37, 45}, {117, 98, 231}, {117, 98, 231},
      {255, 255, 255}};
  static const Column cyberDark{
      "#050910", "#040a11f5", "#07121cc2", "#091520", "#0e202d", "#ecffff", "#83a8ad",
      "#42646b", "#47f6e21c", "#47f6e23b", "#e94aff", "#55ffe4", "#55ffe41a", "#55ffe4",
      "#ff557a", {sh(0, 22, 80, "#00000085"), sh(0, 0, 38, "#55ffe40a")}, 9, "grid",
      "#55ffe409", {8, 30, 38}, {2, 8, 14}, {236, 255, 255}, {85, 255, 228}, {85, 255, 228},
      {3, 20, 21}};
  static const Column cyberLight{
      "#edf7f7", "#f5fffff7", "#ffffffc7", "#fbffff", "#e9f5f5", "#102529", "#527178",
      "#8aa1a5", "#006f731a", "#006f7333", "#c72dd9", "#008f92", "#008f9217", "#55ffe4",
      "#ff557a", {sh(0, 22, 80, "#00000085"), sh(0, 0, 38, "#55ffe40a")}, 9, "grid",
      "#55ffe409", {252, 255, 255}, {213, 239, 239}, {16, 37, 41}, {0, 143, 146},
      {0, 143, 146}, {255, 255, 255}};
  static const Column literaryDark{
      "#17130f", "#19140ff7", "#2d251db8", "#2a231c", "#342b22", "#f1e8da", "#b9a995",
      "#7a6c5e", "#f1dec217", "#f1dec22b", "#b47b57", "#d7a477", "#b47b5726", "#8ca584",
      "#c67872", {sh(0, 22, 60, "#00000047"), ThemeShadow{}}, 13, "dots", "#f1e8da07",
      {58, 47, 36}, {23, 18, 13}, {241, 232, 218}, {215, 164, 119}, {215, 164, 119},
      {46, 31, 22}};
  static const Column literaryLight{
      "#eee8dc", "#f8f4ebfa", "#fffcf5cc", "#fbf7ee", "#f2ebdd", "#372f28", "#7b6c5f",
      "#aa9b8d", "#4c392817", "#4c392829", "#9c6244", "#825037", "#9c62441a", "#8ca584",
      "#c67872", {sh(0, 22, 60, "#00000047"), ThemeShadow{}}, 13, "dots", "#f1e8da07",
      {255, 252, 245}, {226, 215, 198}, {55, 47, 40}, {156, 98, 68}, {156, 98, 68},
      {255, 255, 255}};
  const bool light = mode == QLatin1String("light");
  if (style == QLatin1String("cyber")) return light ? cyberLight : cyberDark;
  if (style == QLatin1String("literary")) return light ? literaryLight : literaryDark;
  return light ? techLight : techDark;
}

QColor fromTriple(const std::array<int, 3>& c) { return rgb(c[0], c[1], c[2]); }

QVariantMap shadowMap(const ThemeShadow& s) {
  return {{QStringLiteral("x"), s.x},
          {QStringLiteral("y"), s.y},
          {QStringLiteral("blur"), s.blur},
          {QStringLiteral("color"), s.color.isValid() ? s.color : QColor(Qt::transparent)}};
}

// The first family of the list that this machine has; the generic names at
// the end of a list stand for the platform's default of that kind.
QString firstInstalled(const QStringList& families) {
  // The font database needs a running QGuiApplication; without one the first name is returned
  // unchecked.
  if (!qGuiApp) return families.value(0);
  for (const QString& f : families) {
    if (f == QLatin1String("sans-serif") || f == QLatin1String("serif")) {
      QFont probe;
      probe.setStyleHint(f == QLatin1String("serif") ? QFont::Serif : QFont::SansSerif);
      // With the family list cleared, the style hint decides which font Qt picks.
      probe.setFamilies({});
      return QFontInfo(probe).family();
    }
    if (QFontDatabase::hasFamily(f)) return f;
  }
  // Reached when no family is installed and the list has no generic name.
  return QFont().family();
}

QFont fontOf(const QStringList& families, QFont::StyleHint hint) {
  QFont f;
  f.setFamilies(families);
  f.setStyleHint(hint);
  return f;
}

}  // namespace

// Accepts "#rgb", "#rrggbb" and "#rrggbbaa" in either case; anything else gives an invalid QColor.
// For example, "#8d7cf824" becomes red 141, green 124, blue 248 and alpha 36.
QColor cssColor(QStringView text) {
  if (!text.startsWith(u'#')) return {};
  const QStringView hex = text.mid(1);
  std::array<int, 8> d{};
  for (qsizetype i = 0; i < hex.size(); ++i) {
    // Checked before the write, because d has room for eight digits.
    if (i >= 8) return {};
    d[i] = hexDigit(hex[i]);
    if (d[i] < 0) return {};
  }
  switch (hex.size()) {
    case 3:
      // Times 17 doubles the digit as CSS does: f is 15 * 17 = 255, and 8 is 136, the same as 88
      // in hex.
      return QColor(d[0] * 17, d[1] * 17, d[2] * 17);
    case 6:
      return QColor(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
    case 8:
      // CSS puts alpha last; QColor's own "#aarrggbb" parsing puts it first.
      return QColor(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], d[6] * 16 + d[7]);
    default:
      return {};
  }
}

// Fills both caches from the default names, so the getters work before the first apply().
Theme::Theme(QObject* parent) : QObject(parent) {
  p_ = palette(style_, mode_);
  t_ = textSizes(textSize_);
}

// Only the exact text "light" gives light; "Light" or an empty text gives dark.
QString Theme::normalizeMode(QStringView mode) {
  return mode == QLatin1String("light") ? QStringLiteral("light") : QStringLiteral("dark");
}

QString Theme::normalizeStyle(QStringView style) {
  if (style == QLatin1String("cyber")) return QStringLiteral("cyber");
  if (style == QLatin1String("literary")) return QStringLiteral("literary");
  return QStringLiteral("tech");
}

QString Theme::normalizeTextSize(QStringView size) {
  if (size == QLatin1String("standard")) return QStringLiteral("standard");
  if (size == QLatin1String("large")) return QStringLiteral("large");
  return QStringLiteral("comfortable");
}

// Normalises the names itself, so it can be called with any text and without a Theme object.
ThemePalette Theme::palette(QStringView style, QStringView mode) {
  const Column& c = column(normalizeStyle(style), normalizeMode(mode));
  auto css = [](const char* s) { return cssColor(QString::fromLatin1(s)); };
  ThemePalette p;
  p.bg = css(c.bg);
  p.sidebar = css(c.sidebar);
  p.surface = css(c.surface);
  p.surfaceSolid = css(c.surfaceSolid);
  p.surfaceRaised = css(c.surfaceRaised);
  p.text = css(c.text);
  p.muted = css(c.muted);
  p.faint = css(c.faint);
  p.line = css(c.line);
  p.lineStrong = css(c.lineStrong);
  p.accent = css(c.accent);
  p.accentBright = css(c.accentBright);
  p.accentSoft = css(c.accentSoft);
  p.mint = css(c.mint);
  p.danger = css(c.danger);
  // Drops unused layers but keeps their order, so the first is the shadow and the second, if there
  // is one, the glow. Tech ends up with one layer and cyber with two.
  for (const ThemeShadow& s : c.shadows)
    if (s.blur > 0) p.shadows.append(s);
  p.radius = c.radius;
  p.patternKind = QLatin1String(c.patternKind);
  p.patternColor = css(c.patternColor);
  p.floatPanelA = fromTriple(c.floatPanelA);
  p.floatPanelB = fromTriple(c.floatPanelB);
  p.floatText = fromTriple(c.floatText);
  p.floatAccent = fromTriple(c.floatAccent);
  p.floatControl = fromTriple(c.floatControl);
  p.floatControlText = fromTriple(c.floatControlText);
  return p;
}

// The six numbers fill ThemeTextSizes by position, so their order must follow its fields.
ThemeTextSizes Theme::textSizes(QStringView size) {
  const QString s = normalizeTextSize(size);
  if (s == QLatin1String("standard")) return {10, 8, 9, 10, 8, 23};
  if (s == QLatin1String("large")) return {13, 11, 12, 14, 11, 29};
  return {11, 9, 10, 11, 9, 25};
}

// The order is the order of preference. The system font is added only when an application runs and
// the list does not have it yet. The generic name must stay last, because firstInstalled() stops
// there.
QStringList Theme::bodyFontFamilies() {
  QStringList list{QStringLiteral("Segoe UI"), QStringLiteral("Microsoft YaHei")};
  if (qGuiApp) {
    const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (!system.isEmpty() && !list.contains(system)) list << system;
  }
#ifdef Q_OS_LINUX
  list << QStringLiteral("Noto Sans CJK SC");
#endif
  list << QStringLiteral("sans-serif");
  return list;
}

// Only the literary style has its own heading fonts; the other styles use the body list.
QStringList Theme::headingFontFamilies(QStringView style) {
  if (normalizeStyle(style) == QLatin1String("literary"))
    return {QStringLiteral("Noto Serif SC"), QStringLiteral("Noto Serif CJK SC"),
            QStringLiteral("STSong"), QStringLiteral("serif")};
  return bodyFontFamilies();
}

// Compares normalised names, so an unknown style while tech is active changes nothing and emits
// nothing. The palette is replaced before the signal, so slots already read the new colours.
void Theme::apply(const QString& mode, const QString& style) {
  const QString m = normalizeMode(mode);
  const QString s = normalizeStyle(style);
  if (m == mode_ && s == style_) return;
  mode_ = m;
  style_ = s;
  p_ = palette(style_, mode_);
  emit paletteChanged();
}

void Theme::applyTextSize(const QString& size) {
  const QString s = normalizeTextSize(size);
  if (s == textSize_) return;
  textSize_ = s;
  t_ = textSizes(textSize_);
  emit textSizesChanged();
}

QVariantList Theme::shadows() const {
  QVariantList list;
  for (const ThemeShadow& s : p_.shadows) list.append(shadowMap(s));
  return list;
}

// value() returns an empty ThemeShadow when the layer is missing, so a style without a glow needs
// no special case.
QVariantMap Theme::shadow() const { return shadowMap(p_.shadows.value(0)); }
QVariantMap Theme::glow() const { return shadowMap(p_.shadows.value(1)); }

QString Theme::fontFamily() const {
  // Returns before the static below, so a name chosen without an application is not kept for later
  // calls.
  if (!qGuiApp) return bodyFontFamilies().value(0);
  // Looked up once; fonts installed while the program runs are not noticed.
  static const QString resolved = firstInstalled(bodyFontFamilies());
  return resolved;
}

// Passes the whole list on, so Qt can take a glyph missing in one family from the next;
// fontFamily() gives just one name.
QFont Theme::font() const { return fontOf(bodyFontFamilies(), QFont::SansSerif); }

QString Theme::headingFontFamily() const {
  // This return also protects the static below: it is first filled while the style is literary, so
  // it always holds the result for the serif list.
  if (style_ != QLatin1String("literary")) return fontFamily();
  if (!qGuiApp) return headingFontFamilies(style_).value(0);
  static const QString resolved = firstInstalled(headingFontFamilies(style_));
  return resolved;
}

QFont Theme::headingFont() const {
  // The hint must match the list, so that Qt falls back to a font of the same kind when no family
  // is installed.
  const bool serif = style_ == QLatin1String("literary");
  return fontOf(headingFontFamilies(style_), serif ? QFont::Serif : QFont::SansSerif);
}

}  // namespace lunobe
