/*
 * Turns a style, a mode and a text size into the colours, shadows, sizes and fonts that views
 * read. apply() normalises the names, has palette() parse the matching table column into p_, and
 * then emits paletteChanged; applyTextSize() does the same for t_ with its own signal. Font lists
 * are built on request from style_, while the resolved family names are cached for the life of the
 * process. The palette and size lookups are static and need no Theme object.
 */
#include "theme.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QVariantMap>

#include <array>

namespace lunobe {

namespace {

// Returns 0 to 15, or -1 for a character that is no hex digit; cssColor rejects the whole text on
// -1.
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
  // Always two slots, so a style with one layer fills the second with a default ThemeShadow;
  // palette() filters that out.
  std::array<ThemeShadow, 2> shadows;  // a zero-blur second layer means none
  int radius;
  const char* patternKind;
  const char* patternColor;
  // Red, green and blue from 0 to 255, with no alpha; fromTriple makes opaque colours of them.
  std::array<int, 3> floatPanelA, floatPanelB, floatText, floatAccent, floatControl, floatControlText;
};

ThemeShadow sh(qreal x, qreal y, qreal blur, const char* color) {
  return {x, y, blur, cssColor(QString::fromLatin1(color))};
}

// Expects names that are already normalised. Anything but "light" counts as dark, and an unknown
// style as tech. The columns are function statics, built on the first call, so the returned
// reference stays valid afterwards.
const Column& column(const QString& style, const QString& mode) {
  // Designated initialisers must follow the order in which Column declares its fields, so a new
  // field goes in the same place in all six tables.
  static const Column techDark{
      .bg = "#0b0c11",
      .sidebar = "#0d0e14f5",
      .surface = "#181922bd",
      .surfaceSolid = "#191a23",
      .surfaceRaised = "#21222d",
      .text = "#f3f3f7",
      .muted = "#9a9caa",
      .faint = "#626473",
      .line = "#ffffff13",
      .lineStrong = "#ffffff24",
      .accent = "#8d7cf8",
      .accentBright = "#aa9cff",
      .accentSoft = "#8d7cf824",
      .mint = "#55c8b2",
      .danger = "#e67b89",
      .shadows = {sh(0, 22, 60, "#0000004d"), ThemeShadow{}},
      .radius = 16,
      .patternKind = "dots",
      .patternColor = "#ffffff09",
      .floatPanelA = {35, 37, 49},
      .floatPanelB = {8, 10, 16},
      .floatText = {245, 245, 248},
      .floatAccent = {170, 156, 255},
      .floatControl = {245, 245, 248},
      .floatControlText = {17, 17, 20},
  };
  static const Column techLight{
      .bg = "#f3f3f6",
      .sidebar = "#f8f8fafa",
      .surface = "#ffffffc7",
      .surfaceSolid = "#ffffff",
      .surfaceRaised = "#f1f1f6",
      .text = "#24252d",
      .muted = "#6f7180",
      .faint = "#999ba7",
      .line = "#1c1d2614",
      .lineStrong = "#1c1d2624",
      .accent = "#7562e7",
      .accentBright = "#6651dc",
      .accentSoft = "#7562e71c",
      .mint = "#55c8b2",
      .danger = "#e67b89",
      .shadows = {sh(0, 20, 60, "#2f2a4c17"), ThemeShadow{}},
      .radius = 16,
      .patternKind = "dots",
      .patternColor = "#1e1e2a0b",
      .floatPanelA = {255, 255, 255},
      .floatPanelB = {228, 226, 241},
      .floatText = {36, 37, 45},
      .floatAccent = {117, 98, 231},
      .floatControl = {117, 98, 231},
      .floatControlText = {255, 255, 255},
  };
  static const Column cyberDark{
      .bg = "#050910",
      .sidebar = "#040a11f5",
      .surface = "#07121cc2",
      .surfaceSolid = "#091520",
      .surfaceRaised = "#0e202d",
      .text = "#ecffff",
      .muted = "#83a8ad",
      .faint = "#42646b",
      .line = "#47f6e21c",
      .lineStrong = "#47f6e23b",
      .accent = "#e94aff",
      .accentBright = "#55ffe4",
      .accentSoft = "#55ffe41a",
      .mint = "#55ffe4",
      .danger = "#ff557a",
      .shadows = {sh(0, 22, 80, "#00000085"), sh(0, 0, 38, "#55ffe40a")},
      .radius = 9,
      .patternKind = "grid",
      .patternColor = "#55ffe409",
      .floatPanelA = {8, 30, 38},
      .floatPanelB = {2, 8, 14},
      .floatText = {236, 255, 255},
      .floatAccent = {85, 255, 228},
      .floatControl = {85, 255, 228},
      .floatControlText = {3, 20, 21},
  };
  static const Column cyberLight{
      .bg = "#edf7f7",
      .sidebar = "#f5fffff7",
      .surface = "#ffffffc7",
      .surfaceSolid = "#fbffff",
      .surfaceRaised = "#e9f5f5",
      .text = "#102529",
      .muted = "#527178",
      .faint = "#8aa1a5",
      .line = "#006f731a",
      .lineStrong = "#006f7333",
      .accent = "#c72dd9",
      .accentBright = "#008f92",
      .accentSoft = "#008f9217",
      .mint = "#55ffe4",
      .danger = "#ff557a",
      .shadows = {sh(0, 22, 80, "#00000085"), sh(0, 0, 38, "#55ffe40a")},
      .radius = 9,
      .patternKind = "grid",
      .patternColor = "#55ffe409",
      .floatPanelA = {252, 255, 255},
      .floatPanelB = {213, 239, 239},
      .floatText = {16, 37, 41},
      .floatAccent = {0, 143, 146},
      .floatControl = {0, 143, 146},
      .floatControlText = {255, 255, 255},
  };
  static const Column literaryDark{
      .bg = "#17130f",
      .sidebar = "#19140ff7",
      .surface = "#2d251db8",
      .surfaceSolid = "#2a231c",
      .surfaceRaised = "#342b22",
      .text = "#f1e8da",
      .muted = "#b9a995",
      .faint = "#7a6c5e",
      .line = "#f1dec217",
      .lineStrong = "#f1dec22b",
      .accent = "#b47b57",
      .accentBright = "#d7a477",
      .accentSoft = "#b47b5726",
      .mint = "#8ca584",
      .danger = "#c67872",
      .shadows = {sh(0, 22, 60, "#00000047"), ThemeShadow{}},
      .radius = 13,
      .patternKind = "dots",
      .patternColor = "#f1e8da07",
      .floatPanelA = {58, 47, 36},
      .floatPanelB = {23, 18, 13},
      .floatText = {241, 232, 218},
      .floatAccent = {215, 164, 119},
      .floatControl = {215, 164, 119},
      .floatControlText = {46, 31, 22},
  };
  static const Column literaryLight{
      .bg = "#eee8dc",
      .sidebar = "#f8f4ebfa",
      .surface = "#fffcf5cc",
      .surfaceSolid = "#fbf7ee",
      .surfaceRaised = "#f2ebdd",
      .text = "#372f28",
      .muted = "#7b6c5f",
      .faint = "#aa9b8d",
      .line = "#4c392817",
      .lineStrong = "#4c392829",
      .accent = "#9c6244",
      .accentBright = "#825037",
      .accentSoft = "#9c62441a",
      .mint = "#8ca584",
      .danger = "#c67872",
      .shadows = {sh(0, 22, 60, "#00000047"), ThemeShadow{}},
      .radius = 13,
      .patternKind = "dots",
      .patternColor = "#f1e8da07",
      .floatPanelA = {255, 252, 245},
      .floatPanelB = {226, 215, 198},
      .floatText = {55, 47, 40},
      .floatAccent = {156, 98, 68},
      .floatControl = {156, 98, 68},
      .floatControlText = {255, 255, 255},
  };
  const bool light = mode == QLatin1String("light");
  if (style == QLatin1String("cyber")) return light ? cyberLight : cyberDark;
  if (style == QLatin1String("literary")) return light ? literaryLight : literaryDark;
  return light ? techLight : techDark;
}

QColor fromTriple(const std::array<int, 3>& c) { return rgb(c[0], c[1], c[2]); }

// An invalid colour becomes transparent, so a default ThemeShadow gives QML a drawable value: zero
// offsets, zero blur, transparent.
QVariantMap shadowMap(const ThemeShadow& s) {
  return {{QStringLiteral("x"), s.x},
          {QStringLiteral("y"), s.y},
          {QStringLiteral("blur"), s.blur},
          {QStringLiteral("color"), s.color.isValid() ? s.color : QColor(Qt::transparent)}};
}

// The first family of the list that this machine has; the generic names at
// the end of a list stand for the platform's default of that kind.
QString firstInstalled(const QStringList& families) {
  // The font database needs a running QGuiApplication, so without one the first preference is
  // returned unchecked (an empty string for an empty list).
  if (!qGuiApp) return families.value(0);
  for (const QString& f : families) {
    // A generic name ends the search, so families listed after it are never tried.
    if (f == QLatin1String("sans-serif") || f == QLatin1String("serif")) {
      QFont probe;
      probe.setStyleHint(f == QLatin1String("serif") ? QFont::Serif : QFont::SansSerif);
      // Clears the family names taken from the application's default font, leaving the style hint
      // to steer the match. QFontInfo then reports the family actually chosen.
      probe.setFamilies({});
      return QFontInfo(probe).family();
    }
    if (QFontDatabase::hasFamily(f)) return f;
  }
  // Reached only when nothing in the list is installed and it holds no generic name.
  return QFont().family();
}

// Keeps the whole list in the font, so Qt can go on to later families when an earlier one is
// missing or lacks a glyph.
QFont fontOf(const QStringList& families, QFont::StyleHint hint) {
  QFont f;
  f.setFamilies(families);
  f.setStyleHint(hint);
  return f;
}

}  // namespace

QColor cssColor(QStringView text) {
  if (!text.startsWith(u'#')) return {};
  const QStringView hex = text.mid(1);
  std::array<int, 8> d{};
  for (qsizetype i = 0; i < hex.size(); ++i) {
    // Checked before the write, so a ninth digit makes the colour invalid and never runs past the
    // array.
    if (i >= 8) return {};
    d[i] = hexDigit(hex[i]);
    if (d[i] < 0) return {};
  }
  switch (hex.size()) {
    case 3:
      // Multiplying by 17 doubles the digit as CSS does: "a" is 10, and 10 * 17 = 170, which is
      // 0xaa.
      return QColor(d[0] * 17, d[1] * 17, d[2] * 17);
    case 6:
      // Two digits make one channel: in "#8d7cf8" red is 8 * 16 + 13 = 141.
      return QColor(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
    // With "#ffffff13" the last pair gives alpha 1 * 16 + 3 = 19, a faint white.
    case 8:
      // CSS puts alpha last; QColor's own "#aarrggbb" parsing puts it first.
      return QColor(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], d[6] * 16 + d[7]);
    // Other lengths are invalid even when every digit is good, including a bare "#" and the
    // four-digit CSS form with alpha.
    default:
      return {};
  }
}

Theme::Theme(QObject* parent) : QObject(parent) {
  // Fills the palette and sizes for the default names here, because apply() and applyTextSize()
  // return early when asked for the values already set. Without this, a theme left at its defaults
  // would have invalid colours.
  p_ = palette(style_, mode_);
  t_ = textSizes(textSize_);
}

// The match is exact and case-sensitive: "light" stays light, while "Light" or an empty text
// becomes dark.
QString Theme::normalizeMode(QStringView mode) {
  return mode == QLatin1String("light") ? QStringLiteral("light") : QStringLiteral("dark");
}

QString Theme::normalizeStyle(QStringView style) {
  if (style == QLatin1String("cyber")) return QStringLiteral("cyber");
  if (style == QLatin1String("literary")) return QStringLiteral("literary");
  return QStringLiteral("tech");
}

// Unknown sizes become "comfortable", the middle of the three, not "standard".
QString Theme::normalizeTextSize(QStringView size) {
  if (size == QLatin1String("standard")) return QStringLiteral("standard");
  if (size == QLatin1String("large")) return QStringLiteral("large");
  return QStringLiteral("comfortable");
}

ThemePalette Theme::palette(QStringView style, QStringView mode) {
  // Normalising here lets callers pass any text, since column() always finds a match.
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
  // Keeps only layers with blur, in table order. The tech and literary styles end up with one
  // entry and cyber with two, so code that wants the second layer must allow for its absence.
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

ThemeTextSizes Theme::textSizes(QStringView size) {
  const QString s = normalizeTextSize(size);
  // The values fill ThemeTextSizes by position, so reordering its fields would silently swap
  // sizes.
  if (s == QLatin1String("standard")) return {10, 8, 9, 10, 8, 23};
  if (s == QLatin1String("large")) return {13, 11, 12, 14, 11, 29};
  return {11, 9, 10, 11, 9, 25};
}

QStringList Theme::bodyFontFamilies() {
  QStringList list{QStringLiteral("Segoe UI"), QStringLiteral("Microsoft YaHei")};
  // The system font can only be asked for once the application exists. It goes after the preferred
  // names, and is skipped when empty or already listed.
  if (qGuiApp) {
    const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (!system.isEmpty() && !list.contains(system)) list << system;
  }
#ifdef Q_OS_LINUX
  list << QStringLiteral("Noto Sans CJK SC");
#endif
  // The generic name stays last because firstInstalled stops there; anything added after it would
  // be ignored.
  list << QStringLiteral("sans-serif");
  return list;
}

QStringList Theme::headingFontFamilies(QStringView style) {
  // Only the literary style has its own serif list; the other styles share the body fonts for
  // headings.
  if (normalizeStyle(style) == QLatin1String("literary"))
    return {QStringLiteral("Noto Serif SC"), QStringLiteral("Noto Serif CJK SC"), QStringLiteral("STSong"),
            QStringLiteral("serif")};
  return bodyFontFamilies();
}

void Theme::apply(const QString& mode, const QString& style) {
  const QString m = normalizeMode(mode);
  const QString s = normalizeStyle(style);
  // Compares normalised names, so an unknown style applied to a tech theme in the same mode
  // changes nothing and emits nothing.
  if (m == mode_ && s == style_) return;
  mode_ = m;
  style_ = s;
  // Built after both names are stored and before the signal, so a view reading back during
  // paletteChanged sees names and colours that agree.
  p_ = palette(style_, mode_);
  emit paletteChanged();
}

void Theme::applyTextSize(const QString& size) {
  const QString s = normalizeTextSize(size);
  // Separate from apply(), so a size change doesn't make views read the palette again.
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

ThemeShadow Theme::shadow() const {
  ThemeShadow s = p_.shadows.value(0);
  if (!s.color.isValid()) s.color = Qt::transparent;
  return s;
}
// For a style with one layer, value(1) returns a default ThemeShadow, which shadowMap turns into a
// transparent entry with no blur.
QVariantMap Theme::glow() const { return shadowMap(p_.shadows.value(1)); }

QString Theme::fontFamily() const {
  // Tested before the static below, so a call made before the application exists doesn't fix the
  // unchecked name for good.
  if (!qGuiApp) return bodyFontFamilies().value(0);
  // Resolved once per process; fonts installed later are not noticed.
  static const QString resolved = firstInstalled(bodyFontFamilies());
  return resolved;
}

QFont Theme::font() const { return fontOf(bodyFontFamilies(), QFont::SansSerif); }

QString Theme::headingFontFamily() const {
  // Other styles leave here, so the static below is only ever filled from the literary list and
  // stays right when the style changes back and forth.
  if (style_ != QLatin1String("literary")) return fontFamily();
  if (!qGuiApp) return headingFontFamilies(style_).value(0);
  static const QString resolved = firstInstalled(headingFontFamilies(style_));
  return resolved;
}

QFont Theme::headingFont() const {
  // The hint matches the list's generic ending, so a machine with none of the named families still
  // gets a font of the right kind.
  const bool serif = style_ == QLatin1String("literary");
  return fontOf(headingFontFamilies(style_), serif ? QFont::Serif : QFont::SansSerif);
}

}  // namespace lunobe
