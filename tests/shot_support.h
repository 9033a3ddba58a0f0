// What the screenshot tools share: a view over a host-less root, the wait for
// its frames, the grab and the PNG, and the command line of the tools that
// render named scenes in a few themes.
//
// A tool's target defines LUNOBE_QML_IMPORT_DIR and has tests/ on its include
// path. Run the tools under X with the OpenGL backend so that blur, glow and
// shadows show.
#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickView>
#include <QScreen>

#include <cstdio>
#include <functional>
#include <utility>

#include "records.h"
#include "store.h"

namespace lunobe::shot {

// Runs the event loop for a while: the shell loads its page after the first
// frame, and effects and layouts take a few more.
inline void settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The engine every scene of a run shares, with the build's QML modules.
inline void addImports(QQmlEngine& engine) { engine.addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR)); }

inline void presetTheme(Store& store, const QString& mode, const QString& style) {
  store.write("lunobe-theme-mode", Json(ss(mode)), nullptr);
  store.write("lunobe-theme-style", Json(ss(style)), nullptr);
}

// Live weather on, with an answer cached at a fixed time, so that the top bar
// shows its chip without asking anyone.
inline void presetCachedWeather(Store& store, Json& settings, const char* label, double latitude) {
  settings["liveWeather"] = true;
  settings["weatherLocation"] = Json{{"label", label}, {"latitude", latitude}, {"longitude", 120.16}};
  store.write("lunobe-weather-cache-v1",
              Json{{"label", label},
                   {"condition", "晴间多云"},
                   {"temperature", 23.6},
                   {"apparentTemperature", 25.2},
                   {"humidity", 61},
                   {"weatherCode", 2},
                   {"updatedAt", "2025-03-01T06:00:00.000Z"}},
              nullptr);
}

// A window's root view: its root, no bridge (nothing to host), its label and
// size; `transparent` for the frameless windows drawn over the desktop.
inline void prepareView(QQuickView& view, QObject* root, const QString& label, int width, int height,
                        bool transparent = false) {
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  if (transparent) {
    QSurfaceFormat fmt = view.format();
    fmt.setAlphaBufferSize(8);
    view.setFormat(fmt);
    view.setColor(Qt::transparent);
  }
  view.setInitialProperties({{QStringLiteral("root"), QVariant::fromValue(root)},
                             {QStringLiteral("bridge"), QVariant::fromValue<QObject*>(nullptr)},
                             {QStringLiteral("windowLabel"), label}});
  view.resize(width, height);
}

// Loads the view's file; says why not on stderr.
inline bool load(QQuickView& view, const QUrl& source) {
  view.setSource(source);
  if (view.status() == QQuickView::Ready) return true;
  for (const auto& e : view.errors()) std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
  return false;
}

inline QUrl mainView() { return QUrl(QStringLiteral("qrc:/Lunobe/Core/qml/MainView.qml")); }

// Shows the view at the screen's corner with the pointer off it, so nothing
// shows its hover look.
inline void showAtOrigin(QQuickView& view) {
  view.setPosition(0, 0);
  view.show();
  QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
}

inline QImage grabAndHide(QQuickView& view) {
  QImage image = view.grabWindow();
  view.hide();
  return image;
}

// Writes the PNG and prints its path, as the sheets' scripts expect.
inline bool save(const QImage& image, const QString& out) {
  if (!image.save(out)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
    return false;
  }
  std::printf("%s\n", qPrintable(out));
  return true;
}

// A theme as the tools name it: STYLE-MODE, e.g. tech-dark.
struct Theme {
  QString style;
  QString mode;
  QString name() const { return style + QLatin1Char('-') + mode; }
};

inline bool parseTheme(const QString& text, Theme* theme) {
  const QStringList parts = text.split(QLatin1Char('-'));
  if (parts.size() != 2) return false;
  *theme = {parts[0], parts[1]};
  return true;
}

// The command line of a tool of named scenes:
//   TOOL --sheet DIR                              every scene in each sheet theme, as NAME-STYLE-MODE.png
//   TOOL --out FILE --scene NAME [--theme STYLE-MODE]
//   TOOL --list                                   the scene names
template <class Scene>
class SceneTool {
 public:
  using Render = std::function<bool(const Scene&, const Theme&, const QString& out)>;

  SceneTool(QString sheetHelp, QString defaultScene) {
    args_.addHelpOption();
    args_.addOptions({
        {QStringLiteral("out"), QStringLiteral("PNG to write"), QStringLiteral("file")},
        {QStringLiteral("sheet"), sheetHelp, QStringLiteral("dir")},
        {QStringLiteral("scene"), QStringLiteral("scene name (see --list)"), QStringLiteral("name"), defaultScene},
        {QStringLiteral("list"), QStringLiteral("print the scene names")},
        // Not "--style": the application takes that one for itself.
        {QStringLiteral("theme"), QStringLiteral("theme style and mode, e.g. tech-dark or literary-light"),
         QStringLiteral("style-mode"), QStringLiteral("tech-dark")},
    });
  }

  QCommandLineParser& args() { return args_; }

  // Parses the command line; true when it only asks for the scene names
  // (printed already).
  bool listOnly(const QCoreApplication& app, const QList<Scene>& all) {
    args_.process(app);
    if (!args_.isSet(QStringLiteral("list"))) return false;
    for (const Scene& s : all) std::printf("%s\n", qPrintable(s.name));
    return true;
  }

  // Renders the sheet or the one scene asked for; the exit status. `adjust`
  // applies the tool's own options to a single scene.
  int run(const QList<Scene>& all, const QList<Theme>& sheetThemes, const Render& render,
          const std::function<void(Scene&)>& adjust = {}) {
    if (args_.isSet(QStringLiteral("sheet"))) {
      const QDir dir(args_.value(QStringLiteral("sheet")));
      QDir().mkpath(dir.path());
      for (const Scene& s : all)
        for (const Theme& t : sheetThemes)
          if (!render(s, t, dir.filePath(QStringLiteral("%1-%2.png").arg(s.name, t.name())))) return 1;
      return 0;
    }
    if (!args_.isSet(QStringLiteral("out"))) args_.showHelp(2);
    const QString name = args_.value(QStringLiteral("scene"));
    for (Scene s : all) {
      if (s.name != name) continue;
      Theme theme;
      if (!parseTheme(args_.value(QStringLiteral("theme")), &theme)) args_.showHelp(2);
      if (adjust) adjust(s);
      return render(s, theme, args_.value(QStringLiteral("out"))) ? 0 : 1;
    }
    std::fprintf(stderr, "unknown scene %s\n", qPrintable(name));
    return 2;
  }

 private:
  QCommandLineParser args_;
};

}  // namespace lunobe::shot
