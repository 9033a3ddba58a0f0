// lunobe_shell_shot: renders the windows' root views on a host-less root over
// an in-memory store and writes PNG grabs.
//
//   lunobe_shell_shot --out FILE [--window main|floating|reminder|companion]
//       [--page ID] [--mode dark|light] [--style tech|cyber|literary]
//       [--text-size SIZE] [--width W] [--height H] [--weather] [--fallback] [--guide] [--demo]
//   lunobe_shell_shot --sheet DIR      every window, page and theme, and narrow layouts
//
// Run it under X with the OpenGL backend so that blur and shadows show.
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <memory>

#include "main_root.h"
#include "page_registry.h"
#include "records.h"
#include "shell_model.h"
#include "shot_support.h"
#include "store.h"
#include "theme_root.h"

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)

using namespace lunobe;

namespace {

struct Shot {
  QString window = QStringLiteral("main");
  QString page = QStringLiteral("todos");
  QString mode = QStringLiteral("dark");
  QString style = QStringLiteral("tech");
  QString textSize = QStringLiteral("comfortable");
  int width = 1280;
  int height = 800;
  // The sheet keeps this default of true, while a single shot overwrites it and shows weather only
  // with --weather.
  bool weather = true;
  bool fallback = false;
  bool guide = false;
  bool demo = false;  // pages get a stand-in view
  QString out;
};

// The settings are written last, because presetCachedWeather is handed them first and the stored
// value has to include what it adds. The store must be filled before a root is built on it.
void presetStore(Store& store, const Shot& s) {
  shot::presetTheme(store, s.mode, s.style);
  Json settings = settingsDefaults();
  settings["textSize"] = ss(s.textSize);
  if (s.weather) shot::presetCachedWeather(store, settings, "杭州", 30.27);
  store.write("lunobe-settings-v2", repairSettings(settings), nullptr);
}

// Draws one shot from a fresh store and root, so nothing carries over from the shot before; only
// the engine is shared. False means that the view did not load or the image was not saved.
bool render(QQmlEngine& engine, const Shot& s) {
  // The registry is static and outlives a shot, so every page is defined anew each time: with the
  // demo view for a demo shot, with an empty URL otherwise.
  for (const auto& page : shellPages())
    PageRegistry::define(
        QString::fromUtf8(page.id),
        s.demo ? QUrl::fromLocalFile(QStringLiteral(LUNOBE_SHELL_TOOL_DIR "/ShellDemoPage.qml")) : QUrl(),
        [](MainRoot& r) {
          return QVariantMap{{QStringLiteral("root"), QVariant::fromValue(&r)}};
        });
  // Store, root and view are declared in this order because locals are destroyed in reverse: the
  // view goes before the root it shows, and the root before the store it refers to.
  Store store;
  presetStore(store, s);
  // These two windows have no pages, so a ThemeRoot is enough for them, and page, fallback and
  // guide have no effect.
  const bool plain = s.window == QLatin1String("reminder") || s.window == QLatin1String("companion");
  std::unique_ptr<QObject> root;
  MainRoot* main = nullptr;
  if (plain) {
    root = std::make_unique<ThemeRoot>(store, nullptr);
  } else {
    // The unique_ptr holds a QObject so that it can own either kind of root; the typed pointer is
    // kept for the MainRoot calls below. The last argument is true only for the floating window.
    auto* r = new MainRoot(store, nullptr, s.window == QLatin1String("floating"));
    root.reset(r);
    main = r;
    r->setCurrentPage(s.page);
    if (s.fallback) r->openFloatingWindow();
    if (s.guide) r->openGuide();
  }

  QQuickView view(&engine, nullptr);
  shot::prepareView(view, root.get(), s.window, s.width, s.height, s.window != QLatin1String("main"));
  if (!shot::load(view, plain ? QUrl(QStringLiteral("qrc:/Lunobe/Core/qml/PlainRootView.qml")) : shot::mainView()))
    return false;
  view.show();
  // Gives the shown view time to lay out and draw before it is grabbed.
  shot::settle(350);
  (void)main;
  return shot::save(shot::grabAndHide(view), s.out);
}

QList<Shot> sheet(const QString& dir) {
  QList<Shot> shots;
  const QStringList modes{QStringLiteral("dark"), QStringLiteral("light")};
  const QStringList styles{QStringLiteral("tech"), QStringLiteral("cyber"), QStringLiteral("literary")};
  for (const QString& style : styles)
    for (const QString& mode : modes) {
      const QString theme = style + QLatin1Char('-') + mode;
      // Each shot starts from this, so that only the theme is preset and the other fields keep
      // their defaults. The captures are references to the loop variables, so it must not be used
      // outside this iteration.
      auto base = [&] {
        Shot s;
        s.mode = mode;
        s.style = style;
        return s;
      };
      for (const auto& page : shellPages()) {
        Shot s = base();
        s.page = QString::fromUtf8(page.id);
        s.out = QDir(dir).filePath(QStringLiteral("main-%1-%2.png").arg(theme, s.page));
        shots << s;
      }
      Shot slim = base();
      slim.width = 1180;
      slim.out = QDir(dir).filePath(QStringLiteral("main-%1-slim-1180.png").arg(theme));
      shots << slim;
      Shot narrow = base();
      narrow.width = 880;
      narrow.height = 760;
      narrow.page = QStringLiteral("diary");
      narrow.out = QDir(dir).filePath(QStringLiteral("main-%1-narrow-880.png").arg(theme));
      shots << narrow;
      Shot demoWide = base();
      demoWide.demo = true;
      demoWide.page = QStringLiteral("notes");
      demoWide.out = QDir(dir).filePath(QStringLiteral("main-%1-with-page.png").arg(theme));
      shots << demoWide;
      // Copied once narrow is complete, so it keeps 880x760 and the diary page and differs only in
      // the demo view. It needs its own file name, or it would replace the narrow shot.
      Shot demoNarrow = narrow;
      demoNarrow.demo = true;
      demoNarrow.out = QDir(dir).filePath(QStringLiteral("main-%1-narrow-880-with-page.png").arg(theme));
      shots << demoNarrow;
      Shot overlays = base();
      overlays.fallback = true;
      overlays.out = QDir(dir).filePath(QStringLiteral("main-%1-fallback.png").arg(theme));
      shots << overlays;
      Shot guide = base();
      guide.guide = true;
      guide.out = QDir(dir).filePath(QStringLiteral("main-%1-guide.png").arg(theme));
      shots << guide;
      Shot floating = base();
      floating.window = QStringLiteral("floating");
      floating.width = 340;
      floating.height = 500;
      floating.out = QDir(dir).filePath(QStringLiteral("floating-%1.png").arg(theme));
      shots << floating;
      for (const char* label : {"reminder", "companion"}) {
        Shot small = base();
        small.window = QString::fromLatin1(label);
        // The comparison goes through string_view because label is a const char*: comparing two of
        // those would compare addresses, not text.
        small.width = label == std::string_view("reminder") ? 380 : 420;
        small.height = label == std::string_view("reminder") ? 260 : 510;
        small.out = QDir(dir).filePath(QStringLiteral("%1-%2.png").arg(small.window, theme));
        shots << small;
      }
    }
  return shots;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QCommandLineParser args;
  args.addHelpOption();
  args.addOptions({
      {"out", "PNG to write", "file"},
      {"sheet", "write every window, page and theme into DIR", "dir"},
      {"window", "main, floating, reminder or companion", "label", "main"},
      {"page", "page id", "id", "todos"},
      {"mode", "theme mode", "mode", "dark"},
      {"style", "theme style", "style", "tech"},
      {"text-size", "settings textSize", "size", "comfortable"},
      {"width", "window width", "px", "1280"},
      {"height", "window height", "px", "800"},
      {"weather", "show a cached live weather"},
      {"fallback", "open the in-page floating widget"},
      {"guide", "open the guide"},
      {"demo", "give every page a stand-in view"},
  });
  args.process(app);

  QQmlEngine engine;
  shot::addImports(engine);

  QList<Shot> shots;
  // With --sheet the options for a single shot are ignored, as each listed shot brings its own
  // values.
  if (args.isSet("sheet")) {
    QDir().mkpath(args.value("sheet"));
    shots = sheet(args.value("sheet"));
  } else {
    // showHelp ends the process with code 2, so a single shot always has a file name below.
    if (!args.isSet("out")) args.showHelp(2);
    Shot s;
    s.out = args.value("out");
    s.window = args.value("window");
    s.page = args.value("page");
    s.mode = args.value("mode");
    s.style = args.value("style");
    s.textSize = args.value("text-size");
    // Text that is not a number becomes 0 here; no range is checked.
    s.width = args.value("width").toInt();
    s.height = args.value("height").toInt();
    s.weather = args.isSet("weather");
    s.fallback = args.isSet("fallback");
    s.guide = args.isSet("guide");
    s.demo = args.isSet("demo");
    shots << s;
  }
  // Stops at the first shot that fails and returns 1; images written before it stay on disk.
  for (const Shot& s : shots)
    if (!render(engine, s)) return 1;
  return 0;
}
