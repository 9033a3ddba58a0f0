/*
 * Tests the colour parser and the Theme object against literal values. The palette tests ask
 * Theme::palette directly for a style and mode, while the others drive a Theme through apply and
 * applyTextSize and read back what it draws. Most work is done in data tables, where a _data slot
 * fills rows and its namesake runs once per row. The signal test also fixes when a Theme may
 * notify: on a real change, not on every call.
 */
#include <QtTest>

#include "theme.h"

using lunobe::cssColor;
using lunobe::Theme;
using lunobe::ThemePalette;

class TestTheme : public QObject {
  Q_OBJECT

 private slots:
  // CSS writes eight digits as RRGGBBAA, while QColor's own parser reads them as AARRGGBB. For
  // "#0d0e14f5" the alpha must therefore be 0xf5, or 245; read Qt's way it would be 0x0d and the
  // colour would shift too.
  void cssColorPutsAlphaLast_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("rrggbb") << "#0b0c11" << QColor(0x0b, 0x0c, 0x11, 255);
    QTest::newRow("rrggbbaa") << "#0d0e14f5" << QColor(0x0d, 0x0e, 0x14, 0xf5);
    QTest::newRow("low alpha") << "#ffffff09" << QColor(255, 255, 255, 9);
    // Short form doubles each digit: f, a, 0 become ff, aa, 00, which is 255, 170, 0.
    QTest::newRow("rgb") << "#fa0" << QColor(255, 170, 0);
    // Text that is not a colour must give an invalid QColor, not black or a partly read value.
    QTest::newRow("bad digit") << "#0b0c1g" << QColor();
    QTest::newRow("no hash") << "0b0c11" << QColor();
    QTest::newRow("five digits") << "#0b0c1" << QColor();
  }
  void cssColorPutsAlphaLast() {
    QFETCH(QString, text);
    QFETCH(QColor, expected);
    const QColor c = cssColor(text);
    // Validity is compared on its own because an invalid QColor still reports opaque black from
    // rgba().
    QCOMPARE(c.isValid(), expected.isValid());
    if (expected.isValid()) QCOMPARE(c.rgba(), expected.rgba());
  }

  // Style and mode fall back separately: an unknown style becomes "tech" and an unknown mode
  // "dark", and the other value is kept. So "cyber" with "dim" draws cyber dark, not tech dark.
  void unknownValuesFallBack_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("drawnStyle");
    QTest::addColumn<QString>("drawnMode");
    QTest::newRow("unknown style") << "neon"
                                   << "light"
                                   << "tech"
                                   << "light";
    QTest::newRow("empty style") << ""
                                 << "dark"
                                 << "tech"
                                 << "dark";
    QTest::newRow("unknown mode") << "cyber"
                                  << "dim"
                                  << "cyber"
                                  << "dark";
    // Names match by exact case, so both values here count as unknown and both defaults apply.
    QTest::newRow("case matters") << "Literary"
                                  << "LIGHT"
                                  << "tech"
                                  << "dark";
    QTest::newRow("known") << "literary"
                           << "light"
                           << "literary"
                           << "light";
  }
  void unknownValuesFallBack() {
    QFETCH(QString, style);
    QFETCH(QString, mode);
    QFETCH(QString, drawnStyle);
    QFETCH(QString, drawnMode);
    Theme theme;
    // apply takes the mode first and palette takes the style first. Both are plain strings, so
    // swapped arguments compile and just end in the fallbacks.
    theme.apply(mode, style);
    QCOMPARE(theme.style(), drawnStyle);
    QCOMPARE(theme.mode(), drawnMode);
    QCOMPARE(theme.bg(), Theme::palette(drawnStyle, drawnMode).bg);
  }

  void exactColours_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QColor>("bg");
    QTest::addColumn<QColor>("surface");
    QTest::addColumn<QColor>("line");
    QTest::addColumn<QColor>("accentSoft");
    // The fourth number is alpha out of 255: the surface's 0xbd is 189, about 74 percent opaque,
    // and the line's 0x13 is 19, about 7 percent.
    QTest::newRow("tech dark") << "tech"
                               << "dark" << QColor(0x0b, 0x0c, 0x11) << QColor(0x18, 0x19, 0x22, 0xbd)
                               << QColor(255, 255, 255, 0x13) << QColor(0x8d, 0x7c, 0xf8, 0x24);
    QTest::newRow("cyber light") << "cyber"
                                 << "light" << QColor(0xed, 0xf7, 0xf7) << QColor(255, 255, 255, 0xc7)
                                 << QColor(0, 0x6f, 0x73, 0x1a) << QColor(0, 0x8f, 0x92, 0x17);
    QTest::newRow("literary light") << "literary"
                                    << "light" << QColor(0xee, 0xe8, 0xdc) << QColor(0xff, 0xfc, 0xf5, 0xcc)
                                    << QColor(0x4c, 0x39, 0x28, 0x17) << QColor(0x9c, 0x62, 0x44, 0x1a);
  }
  void exactColours() {
    QFETCH(QString, style);
    QFETCH(QString, mode);
    QFETCH(QColor, bg);
    QFETCH(QColor, surface);
    QFETCH(QColor, line);
    QFETCH(QColor, accentSoft);
    const ThemePalette p = Theme::palette(style, mode);
    // rgba() includes alpha, so a colour with the right tint but the wrong opacity fails.
    QCOMPARE(p.bg.rgba(), bg.rgba());
    QCOMPARE(p.surface.rgba(), surface.rgba());
    QCOMPARE(p.line.rgba(), line.rgba());
    QCOMPARE(p.accentSoft.rgba(), accentSoft.rgba());
  }

  void mintDangerRadiusFollowOnlyTheStyle_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QColor>("mint");
    QTest::addColumn<QColor>("danger");
    QTest::addColumn<int>("radius");
    QTest::newRow("tech") << "tech" << QColor(0x55, 0xc8, 0xb2) << QColor(0xe6, 0x7b, 0x89) << 16;
    QTest::newRow("cyber") << "cyber" << QColor(0x55, 0xff, 0xe4) << QColor(0xff, 0x55, 0x7a) << 9;
    QTest::newRow("literary") << "literary" << QColor(0x8c, 0xa5, 0x84) << QColor(0xc6, 0x78, 0x72) << 13;
  }
  void mintDangerRadiusFollowOnlyTheStyle() {
    QFETCH(QString, style);
    QFETCH(QColor, mint);
    QFETCH(QColor, danger);
    QFETCH(int, radius);
    // The same expected values are held against both modes; a palette that varied one of them by
    // mode would fail in one of the two passes.
    for (const char* mode : {"dark", "light"}) {
      const ThemePalette p = Theme::palette(style, QString::fromLatin1(mode));
      QCOMPARE(p.mint, mint);
      QCOMPARE(p.danger, danger);
      QCOMPARE(p.radius, radius);
    }
  }

  void shadowsAndPattern() {
    const ThemePalette cyber = Theme::palette(u"cyber", u"light");
    // The size check comes before the indexing: a failed QCOMPARE leaves the function, so a
    // shorter list is never read past its end.
    QCOMPARE(cyber.shadows.size(), 2);
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    QCOMPARE(cyber.shadows[0], (lunobe::ThemeShadow{0, 22, 80, QColor(0, 0, 0, 0x85)}));
    QCOMPARE(cyber.shadows[1], (lunobe::ThemeShadow{0, 0, 38, QColor(0x55, 0xff, 0xe4, 0x0a)}));
    QCOMPARE(cyber.patternKind, QStringLiteral("grid"));
    const ThemePalette techLight = Theme::palette(u"tech", u"light");
    QCOMPARE(techLight.shadows.size(), 1);
    QCOMPARE(techLight.shadows[0], (lunobe::ThemeShadow{0, 20, 60, QColor(0x2f, 0x2a, 0x4c, 0x17)}));
    QCOMPARE(techLight.patternKind, QStringLiteral("dots"));
    QCOMPARE(techLight.patternColor, QColor(0x1e, 0x1e, 0x2a, 0x0b));
    // The literary light column repeats the dark one's shadow and pattern.
    QCOMPARE(Theme::palette(u"literary", u"light").shadows, Theme::palette(u"literary", u"dark").shadows);
    QCOMPARE(Theme::palette(u"literary", u"light").patternColor, QColor(0xf1, 0xe8, 0xda, 0x07));

    Theme theme;
    theme.apply("dark", "cyber");
    // The 38 is the third number of cyber's second shadow above.
    QCOMPARE(theme.glow().value("blur").toDouble(), 38.0);
    theme.apply("dark", "tech");
    // Tech has a single shadow, so after the switch the glow must read as zero and not keep
    // cyber's 38.
    QCOMPARE(theme.glow().value("blur").toDouble(), 0.0);
    QCOMPARE(theme.shadows().size(), 1);
  }

  // QColor built from three numbers has alpha 255, and its comparison covers alpha, so a
  // translucent colour with the same components would fail here.
  void floatColoursAreOpaqueComponents() {
    const ThemePalette p = Theme::palette(u"tech", u"dark");
    QCOMPARE(p.floatPanelA, QColor(35, 37, 49));
    QCOMPARE(p.floatControl, QColor(245, 245, 248));
    QCOMPARE(p.floatControlText, QColor(17, 17, 20));
    QCOMPARE(Theme::palette(u"cyber", u"light").floatAccent, QColor(0, 143, 146));
  }

  // The six numbers follow the order in which textSizes collects them, from readableText to
  // floatingTimer. For "standard" that makes the body text 10 and the timer 23.
  void textSizes_data() {
    QTest::addColumn<QString>("size");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("standard") << "standard" << QList<int>{10, 8, 9, 10, 8, 23};
    QTest::newRow("comfortable") << "comfortable" << QList<int>{11, 9, 10, 11, 9, 25};
    QTest::newRow("large") << "large" << QList<int>{13, 11, 12, 14, 11, 29};
    // An unknown size gets the "comfortable" numbers, not the "standard" ones.
    QTest::newRow("unknown") << "huge" << QList<int>{11, 9, 10, 11, 9, 25};
  }
  void textSizes() {
    QFETCH(QString, size);
    QFETCH(QList<int>, expected);
    Theme theme;
    theme.applyTextSize(size);
    const QList<int> got{theme.readableText(), theme.readableSmallText(), theme.floatingLabel(),
                         theme.floatingTask(), theme.floatingMeta(),      theme.floatingTimer()};
    QCOMPARE(got, expected);
  }

  void switchingToLargeEnlargesTheTimerAndNotifies() {
    Theme theme;
    QSignalSpy sizes(&theme, &Theme::textSizesChanged);
    QSignalSpy colours(&theme, &Theme::paletteChanged);
    // A new Theme starts with the comfortable timer size, so the step to "large" is a real change
    // from 25 to 29.
    QCOMPARE(theme.floatingTimer(), 25);
    theme.applyTextSize("large");
    QCOMPARE(theme.floatingTimer(), 29);
    QCOMPARE(sizes.count(), 1);
    // Text sizes and colours have separate signals; a size change must not make users of the
    // palette update.
    QCOMPARE(colours.count(), 0);
    theme.applyTextSize("large");
    // Setting the size already in use sends nothing, so the count stays at one.
    QCOMPARE(sizes.count(), 1);
    // A style that draws as the current one changes nothing.
    theme.apply("dark", "unknown");
    // "unknown" resolves to tech, which a new Theme already draws in dark. The comparison has to
    // be made on the resolved names, or this call would notify.
    QCOMPARE(colours.count(), 0);
  }

  void fonts() {
    const QStringList body = Theme::bodyFontFamilies();
    // value() gives an empty string when the index is out of range, so a short list fails the
    // comparison here before last() is called on it.
    QCOMPARE(body.value(0), QStringLiteral("Segoe UI"));
    QCOMPARE(body.value(1), QStringLiteral("Microsoft YaHei"));
    QCOMPARE(body.last(), QStringLiteral("sans-serif"));
    QCOMPARE(Theme::headingFontFamilies(u"tech"), body);
    const QStringList serif = Theme::headingFontFamilies(u"literary");
    QCOMPARE(serif.value(0), QStringLiteral("Noto Serif SC"));
    QVERIFY(serif.contains(QStringLiteral("STSong")));
    QCOMPARE(serif.last(), QStringLiteral("serif"));
  }
};

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
