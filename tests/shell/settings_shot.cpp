// lunobe_settings_shot: renders the main window with the settings page or
// the guide on a host-less root with live weather (its hosts refuse, so the
// cached snapshot stays) and writes PNG grabs.
//
//   lunobe_settings_shot --sheet DIR
//
// The sheet: the settings page in all six theme combinations, wide and
// narrow, the weather form with a failure text, and each guide step wide,
// narrow and low. Run it under X with the OpenGL backend so that blur and
// shadows show (scripts/settings-sheet).
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QTcpServer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <memory>

#include "guide.h"
#include "main_root.h"
#include "records.h"
#include "settings_page.h"
#include "settings_views.h"
#include "shot_support.h"
#include "store.h"
#include "weather.h"

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)

using namespace lunobe;

namespace {

struct Shot {
  QString mode = QStringLiteral("dark");
  QString style = QStringLiteral("tech");
  int width = 1380;
  int height = 860;
  int guideStep = -1;           // -1: the settings page
  bool weatherFailure = false;  // a lookup that failed
  bool placeSet = true;
  bool alert = false;  // a backup that cannot be read
  QString out;
};

QUrl refusing() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  const quint16 port = probe.serverPort();
  probe.close();
  return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

bool render(QQmlEngine& engine, const Shot& s) {
  Store store;
  shot::presetTheme(store, s.mode, s.style);
  Json settings = settingsDefaults();
  settings["displayName"] = "星河书房";
  if (s.placeSet) shot::presetCachedWeather(store, settings, "杭州 · 浙江 · 中国", 30.29);
  store.write("lunobe-settings-v2", repairSettings(settings), nullptr);

  MainRoot root(store, nullptr, false);
  media::WeatherClientOptions options;
  options.hosts = {refusing(), refusing()};
  options.positionSource = [](QObject*) -> QGeoPositionInfoSource* { return nullptr; };
  media::WeatherService* weather = media::attachWeather(&root, std::move(options));
  attachSettingsAndGuide(&root);
  root.setCurrentPage(QStringLiteral("settings"));
  if (s.guideStep >= 0) {
    root.openGuide();
    root.attachment<GuideModel>()->goTo(s.guideStep);
  }

  QQuickView view(&engine, nullptr);
  shot::prepareView(view, &root, QStringLiteral("main"), s.width, s.height);
  if (!shot::load(view, shot::mainView())) return false;
  view.show();
  shot::settle(300);
  // Typed into the shown page, as the user does.
  if (s.weatherFailure) {
    root.attachment<SettingsPage>()->setPlaceText(QStringLiteral("杭"));
    root.attachment<SettingsPage>()->searchPlace();
  }
  if (s.alert) root.attachment<SettingsPage>()->restoreFrom(QStringLiteral("/nonexistent/backup.json"));
  shot::settle(400);
  (void)weather;
  return shot::save(shot::grabAndHide(view), s.out);
}

QList<Shot> sheet(const QString& dir) {
  QList<Shot> shots;
  auto file = [&dir](const QString& name) { return QDir(dir).filePath(name + QStringLiteral(".png")); };
  for (const char* style : {"tech", "cyber", "literary"})
    for (const char* mode : {"dark", "light"}) {
      Shot s;
      s.style = QString::fromLatin1(style);
      s.mode = QString::fromLatin1(mode);
      s.height = 2200;  // the whole page
      s.out = file(QStringLiteral("settings-%1-%2").arg(s.style, s.mode));
      shots << s;
    }
  Shot narrow;
  narrow.width = 880;
  narrow.height = 3000;
  narrow.out = file(QStringLiteral("settings-narrow-880"));
  shots << narrow;
  Shot stacked = narrow;
  stacked.width = 740;
  stacked.mode = QStringLiteral("light");
  stacked.style = QStringLiteral("literary");
  stacked.out = file(QStringLiteral("settings-narrow-740"));
  shots << stacked;
  Shot failure;
  failure.placeSet = false;
  failure.weatherFailure = true;
  failure.out = file(QStringLiteral("settings-weather-failure"));
  shots << failure;
  Shot alert;
  alert.alert = true;
  alert.mode = QStringLiteral("light");
  alert.out = file(QStringLiteral("settings-restore-alert"));
  shots << alert;
  for (int step = 0; step < kGuideSteps; ++step) {
    Shot wide;
    wide.guideStep = step;
    wide.out = file(QStringLiteral("guide-step%1").arg(step + 1));
    shots << wide;
    Shot small = wide;
    small.width = 760;
    small.height = 900;
    small.out = file(QStringLiteral("guide-step%1-narrow").arg(step + 1));
    shots << small;
  }
  Shot low;
  low.guideStep = 0;
  low.height = 660;
  low.width = 1200;
  low.style = QStringLiteral("cyber");
  low.mode = QStringLiteral("light");
  low.out = file(QStringLiteral("guide-step1-low"));
  shots << low;
  return shots;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QCommandLineParser args;
  args.addHelpOption();
  args.addOption({"sheet", "write the settings page and the guide into DIR", "dir"});
  args.process(app);
  if (!args.isSet("sheet")) args.showHelp(2);

  defineSettingsAndGuide();
  QQmlEngine engine;
  shot::addImports(engine);
  QDir().mkpath(args.value("sheet"));
  for (const Shot& s : sheet(args.value("sheet")))
    if (!render(engine, s)) return 1;
  return 0;
}
