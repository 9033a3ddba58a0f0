#pragma once
// The palette, radius, page pattern, text sizes and fonts every view draws with.
//
// One process runs all four windows, so one Theme object serves them all.
// That is sound because every root applies the theme from the same stored
// keys (lunobe-theme-mode, lunobe-theme-style, and the settings' textSize):
// the main, reminder and companion roots call apply(mode, style) when those
// keys change, and the main root (also in floating mode) calls
// applyTextSize(size). Whichever root applies last, the values agree.
#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace lunobe {

struct ThemeShadow {
  qreal x = 0;
  qreal y = 0;
  qreal blur = 0;
  QColor color;
  bool operator==(const ThemeShadow&) const = default;
};

struct ThemePalette {
  QColor bg, sidebar, surface, surfaceSolid, surfaceRaised;
  QColor text, muted, faint, line, lineStrong;
  QColor accent, accentBright, accentSoft, mint, danger;
  QList<ThemeShadow> shadows;
  int radius = 16;
  QString patternKind;  // "dots" or "grid"
  QColor patternColor;
  // Opaque colours; the floating widget applies its own opacities.
  QColor floatPanelA, floatPanelB, floatText, floatAccent, floatControl, floatControlText;
};

struct ThemeTextSizes {
  int readableText = 11;
  int readableSmallText = 9;
  int floatingLabel = 10;
  int floatingTask = 11;
  int floatingMeta = 9;
  int floatingTimer = 25;
  bool operator==(const ThemeTextSizes&) const = default;
};

// "#rgb", "#rrggbb" or CSS "#rrggbbaa" (alpha last). Anything else is invalid.
QColor cssColor(QStringView text);

class Theme : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY paletteChanged)
  Q_PROPERTY(QString style READ style WRITE setStyle NOTIFY paletteChanged)
  Q_PROPERTY(QString textSize READ textSize WRITE setTextSize NOTIFY textSizesChanged)
  Q_PROPERTY(bool dark READ dark NOTIFY paletteChanged)

  Q_PROPERTY(QColor bg READ bg NOTIFY paletteChanged)
  Q_PROPERTY(QColor sidebar READ sidebar NOTIFY paletteChanged)
  Q_PROPERTY(QColor surface READ surface NOTIFY paletteChanged)
  Q_PROPERTY(QColor surfaceSolid READ surfaceSolid NOTIFY paletteChanged)
  Q_PROPERTY(QColor surfaceRaised READ surfaceRaised NOTIFY paletteChanged)
  Q_PROPERTY(QColor text READ text NOTIFY paletteChanged)
  Q_PROPERTY(QColor muted READ muted NOTIFY paletteChanged)
  Q_PROPERTY(QColor faint READ faint NOTIFY paletteChanged)
  Q_PROPERTY(QColor line READ line NOTIFY paletteChanged)
  Q_PROPERTY(QColor lineStrong READ lineStrong NOTIFY paletteChanged)
  Q_PROPERTY(QColor accent READ accent NOTIFY paletteChanged)
  Q_PROPERTY(QColor accentBright READ accentBright NOTIFY paletteChanged)
  Q_PROPERTY(QColor accentSoft READ accentSoft NOTIFY paletteChanged)
  Q_PROPERTY(QColor mint READ mint NOTIFY paletteChanged)
  Q_PROPERTY(QColor danger READ danger NOTIFY paletteChanged)
  // Every layer as {x, y, blur, color}; `shadow` is the first, `glow` the
  // second (blur 0 and transparent when the style has none).
  Q_PROPERTY(QVariantList shadows READ shadows NOTIFY paletteChanged)
  Q_PROPERTY(QVariantMap shadow READ shadow NOTIFY paletteChanged)
  Q_PROPERTY(QVariantMap glow READ glow NOTIFY paletteChanged)
  Q_PROPERTY(int radius READ radius NOTIFY paletteChanged)
  Q_PROPERTY(QString patternKind READ patternKind NOTIFY paletteChanged)
  Q_PROPERTY(QColor patternColor READ patternColor NOTIFY paletteChanged)
  Q_PROPERTY(int patternLineWidth READ patternLineWidth CONSTANT)
  Q_PROPERTY(int patternCell READ patternCell CONSTANT)
  Q_PROPERTY(qreal patternOpacity READ patternOpacity CONSTANT)
  Q_PROPERTY(QColor floatPanelA READ floatPanelA NOTIFY paletteChanged)
  Q_PROPERTY(QColor floatPanelB READ floatPanelB NOTIFY paletteChanged)
  Q_PROPERTY(QColor floatText READ floatText NOTIFY paletteChanged)
  Q_PROPERTY(QColor floatAccent READ floatAccent NOTIFY paletteChanged)
  Q_PROPERTY(QColor floatControl READ floatControl NOTIFY paletteChanged)
  Q_PROPERTY(QColor floatControlText READ floatControlText NOTIFY paletteChanged)

  Q_PROPERTY(int readableText READ readableText NOTIFY textSizesChanged)
  Q_PROPERTY(int readableSmallText READ readableSmallText NOTIFY textSizesChanged)
  Q_PROPERTY(int floatingLabel READ floatingLabel NOTIFY textSizesChanged)
  Q_PROPERTY(int floatingTask READ floatingTask NOTIFY textSizesChanged)
  Q_PROPERTY(int floatingMeta READ floatingMeta NOTIFY textSizesChanged)
  Q_PROPERTY(int floatingTimer READ floatingTimer NOTIFY textSizesChanged)

  // Preference order; fontFamily is the first one installed (QML's font
  // takes one family; `font` carries the whole list for fallback).
  Q_PROPERTY(QStringList fontFamilies READ fontFamilies NOTIFY paletteChanged)
  Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY paletteChanged)
  Q_PROPERTY(QFont font READ font NOTIFY paletteChanged)
  Q_PROPERTY(QStringList headingFontFamilies READ headingFontFamilies NOTIFY paletteChanged)
  Q_PROPERTY(QString headingFontFamily READ headingFontFamily NOTIFY paletteChanged)
  Q_PROPERTY(QFont headingFont READ headingFont NOTIFY paletteChanged)

 public:
  explicit Theme(QObject* parent = nullptr);

  static QString normalizeMode(QStringView mode);
  static QString normalizeStyle(QStringView style);
  static QString normalizeTextSize(QStringView size);
  // The table column for a style and mode; unknown values fall back as the
  // normalisers do.
  static ThemePalette palette(QStringView style, QStringView mode);
  static ThemeTextSizes textSizes(QStringView size);
  static QStringList bodyFontFamilies();
  static QStringList headingFontFamilies(QStringView style);

  Q_INVOKABLE void apply(const QString& mode, const QString& style);
  Q_INVOKABLE void applyTextSize(const QString& size);

  QString mode() const { return mode_; }
  QString style() const { return style_; }
  QString textSize() const { return textSize_; }
  void setMode(const QString& mode) { apply(mode, style_); }
  void setStyle(const QString& style) { apply(mode_, style); }
  void setTextSize(const QString& size) { applyTextSize(size); }
  bool dark() const { return mode_ == QLatin1String("dark"); }

  const ThemePalette& current() const { return p_; }
  QColor bg() const { return p_.bg; }
  QColor sidebar() const { return p_.sidebar; }
  QColor surface() const { return p_.surface; }
  QColor surfaceSolid() const { return p_.surfaceSolid; }
  QColor surfaceRaised() const { return p_.surfaceRaised; }
  QColor text() const { return p_.text; }
  QColor muted() const { return p_.muted; }
  QColor faint() const { return p_.faint; }
  QColor line() const { return p_.line; }
  QColor lineStrong() const { return p_.lineStrong; }
  QColor accent() const { return p_.accent; }
  QColor accentBright() const { return p_.accentBright; }
  QColor accentSoft() const { return p_.accentSoft; }
  QColor mint() const { return p_.mint; }
  QColor danger() const { return p_.danger; }
  QVariantList shadows() const;
  QVariantMap shadow() const;
  QVariantMap glow() const;
  int radius() const { return p_.radius; }
  QString patternKind() const { return p_.patternKind; }
  QColor patternColor() const { return p_.patternColor; }
  int patternLineWidth() const { return 1; }
  int patternCell() const { return 25; }
  qreal patternOpacity() const { return 0.7; }
  QColor floatPanelA() const { return p_.floatPanelA; }
  QColor floatPanelB() const { return p_.floatPanelB; }
  QColor floatText() const { return p_.floatText; }
  QColor floatAccent() const { return p_.floatAccent; }
  QColor floatControl() const { return p_.floatControl; }
  QColor floatControlText() const { return p_.floatControlText; }

  int readableText() const { return t_.readableText; }
  int readableSmallText() const { return t_.readableSmallText; }
  int floatingLabel() const { return t_.floatingLabel; }
  int floatingTask() const { return t_.floatingTask; }
  int floatingMeta() const { return t_.floatingMeta; }
  int floatingTimer() const { return t_.floatingTimer; }

  QStringList fontFamilies() const { return bodyFontFamilies(); }
  QString fontFamily() const;
  QFont font() const;
  QStringList headingFontFamilies() const { return headingFontFamilies(style_); }
  QString headingFontFamily() const;
  QFont headingFont() const;

 signals:
  void paletteChanged();
  void textSizesChanged();

 private:
  QString mode_ = QStringLiteral("dark");
  QString style_ = QStringLiteral("tech");
  QString textSize_ = QStringLiteral("comfortable");
  ThemePalette p_;
  ThemeTextSizes t_;
};

}  // namespace lunobe
