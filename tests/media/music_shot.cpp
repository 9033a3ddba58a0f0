// lunobe_music_shot: renders the floating card, the music page, the mini
// player and the in-page card on host-less roots over an in-memory store,
// and writes PNG grabs.
//
//   lunobe_music_shot --sheet DIR
//   lunobe_music_shot --out FILE --scene NAME [--theme STYLE-MODE]
//   lunobe_music_shot --list      the scene names
//
// Run it under X with the OpenGL backend so that glows and shadows show.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <memory>

#include "audio_output.h"
#include "clock.h"
#include "floating_widget.h"
#include "main_root.h"
#include "media.h"
#include "music_control.h"
#include "music_page.h"
#include "music_views.h"
#include "page_registry.h"
#include "records.h"
#include "shot_support.h"
#include "silent_output.h"
#include "store.h"
#include "tasks.h"
#include "weather.h"

// Renders music and task UI scenes to PNG files with repeatable content. main() fixes the clock,
// defines the task and music views, and hands the scene list to a SceneTool, which calls render()
// for a scene and theme. render() fills a fresh Store first, then builds the roots that read it,
// loads the view, applies the scene's toggles, and only then grabs and saves the image. State
// reaches the UI in two ways: as stored keys before the roots exist, and as method calls after the
// view has loaded.
Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_TasksPlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_MediaPlugin)

using namespace lunobe;
using shot::Theme;

namespace {

enum class Kind { Floating, Shell, InPage };

// The defaults describe a main window on the music page with three tracks, playing, so an entry in
// scenes() sets only what differs. manage, emptyPlaylist and lyrics take effect only while tracks
// is true, because render() reads them inside that branch.
struct Scene {
  QString name;
  Kind kind = Kind::Shell;
  int width = 1380;
  int height = 860;
  QString page = QStringLiteral("music");
  QString preset = QStringLiteral("standard");
  int opacity = 74;
  QString mode = QStringLiteral("sculpture");
  QString tone = QStringLiteral("aurora");
  bool tracks = true;
  bool playing = true;
  bool immersive = false;
  bool lyrics = false;
  bool manage = false;
  bool emptyPlaylist = false;
  bool detail = false;
  QString popover;  // "opacity" or "size"
};

QList<Scene> scenes() {
  QList<Scene> list;
  // The returned reference points into the list and may dangle once another scene is appended, so
  // each block finishes with its scene before the next add().
  auto add = [&](const char* name) -> Scene& {
    list << Scene();
    list.last().name = QString::fromLatin1(name);
    return list.last();
  };
  // Three presets by two opacities give six scenes. The "x" passed to add() is replaced on the
  // next line, for example by "floating-compact-35".
  for (const char* preset : {"compact", "standard", "expanded"}) {
    for (int opacity : {35, 100}) {
      Scene& s = add("x");
      s.name = QStringLiteral("floating-%1-%2").arg(QLatin1String(preset)).arg(opacity);
      s.kind = Kind::Floating;
      s.preset = QLatin1String(preset);
      s.opacity = opacity;
      // QLatin1String makes these comparisons look at the text rather than at the pointers. The
      // sizes come out as 340x92 for compact, 340x500 for standard and 410x720 for expanded.
      s.width = preset == QLatin1String("expanded") ? 410 : 340;
      s.height = preset == QLatin1String("compact") ? 92 : preset == QLatin1String("expanded") ? 720 : 500;
    }
  }
  {
    Scene& s = add("floating-detail");
    s.kind = Kind::Floating;
    s.width = 340;
    s.height = 500;
    s.detail = true;
  }
  for (const char* popover : {"opacity", "size"}) {
    Scene& s = add("x");
    s.name = QStringLiteral("floating-%1-popover").arg(QLatin1String(popover));
    s.kind = Kind::Floating;
    s.width = 340;
    s.height = 500;
    s.popover = QLatin1String(popover);
  }
  {
    // Keeps the standard preset but takes 120 pixels off its usual 500, to show the card with less
    // height than that preset normally gets.
    Scene& s = add("floating-short");
    s.kind = Kind::Floating;
    s.width = 340;
    s.height = 380;
  }
  {
    Scene& s = add("floating-no-track");
    s.kind = Kind::Floating;
    s.width = 340;
    s.height = 500;
    s.tracks = false;
  }
  for (const char* mode : {"sculpture", "pure"})
    for (const char* tone : {"aurora", "midnight", "sunset", "forest"}) {
      Scene& s = add("x");
      s.name = QStringLiteral("music-%1-%2").arg(QLatin1String(mode), QLatin1String(tone));
      s.mode = QLatin1String(mode);
      s.tone = QLatin1String(tone);
    }
  add("music-immersive").immersive = true;
  {
    Scene& s = add("music-immersive-pure");
    s.immersive = true;
    s.mode = QStringLiteral("pure");
    s.tone = QStringLiteral("sunset");
  }
  add("music-lyrics").lyrics = true;
  {
    Scene& s = add("music-paused");
    s.playing = false;
  }
  // Here no track keys are stored at all, whereas "music-empty-playlist" keeps the three tracks
  // and selects a playlist that holds none of them.
  add("music-empty").tracks = false;
  add("music-manage").manage = true;
  add("music-empty-playlist").emptyPlaylist = true;
  {
    Scene& s = add("music-1220");
    s.width = 1220;
    s.height = 800;
  }
  {
    // Named after its height; "music-1220" above is named after its width.
    Scene& s = add("music-720");
    s.width = 1280;
    s.height = 720;
  }
  {
    Scene& s = add("music-narrow");
    s.width = 880;
    s.height = 1100;
  }
  {
    Scene& s = add("mini-todos");
    s.page = QStringLiteral("todos");
  }
  {
    Scene& s = add("mini-notes");
    s.page = QStringLiteral("notes");
  }
  {
    Scene& s = add("mini-narrow");
    s.page = QStringLiteral("todos");
    s.width = 880;
    s.height = 900;
  }
  {
    // This scene still shows the main root; render() calls openFloatingWindow() on it instead of
    // building a floating root.
    Scene& s = add("in-page-card");
    s.kind = Kind::InPage;
    s.page = QStringLiteral("todos");
  }
  return list;
}

// Dereferences the result without a check, so it is meant only for the JSON literals in this file,
// which must parse.
Json parse(const char* text) { return *tryParse(text); }

// Weather from the cache only: its services point at a port nobody listens on.
media::WeatherClientOptions offlineWeather() {
  // Listening without a port number lets the system pick a free one. Closing the probe again
  // leaves an address on this machine where connections are refused, so no request leaves it.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  const QUrl refusing(QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort()));
  probe.close();
  media::WeatherClientOptions options;
  options.hosts = {refusing, refusing};
  // A null position source keeps the machine's real location out of the pictures.
  options.positionSource = [](QObject*) -> QGeoPositionInfoSource* { return nullptr; };
  return options;
}

// The dates are chosen around the fixed clock in main(), 2025-05-12 09:40 at UTC+8: ids 3 and 4
// are planned for earlier days, id 5 for a later one, the rest for that day. The completion time
// of id 8, 00:20 UTC, is 08:20 local and so already past. The detail scene depends on id 3 being
// here.
const char* kTodos = R"([
 {"id":1,"title":"整理今天最重要的三件事","description":"先完成重要且真正推动进度的事情","priority":"high","planDate":"2025-05-12","time":"10:30","status":"action"},
 {"id":3,"title":"确认项目方案","description":"等设计稿定稿后再排期","priority":"medium","status":"waiting","waitingOn":"客户","followUpAt":"2025-05-12T18:00","planDate":"2025-05-09","time":"18:00"},
 {"id":4,"title":"合同盖章","priority":"low","status":"waiting","planDate":"2025-05-10","time":"18:00"},
 {"id":5,"title":"预约牙医复查","priority":"low","planDate":"2025-05-14","time":"08:30","status":"action"},
 {"id":7,"title":"晚间复盘","description":"写下今天最值得记住的片段","priority":"low","planDate":"2025-05-12","time":"21:30","status":"action"},
 {"id":8,"title":"买咖啡豆","priority":"medium","planDate":"2025-05-12","time":"08:00","status":"action","completed":true,"completedAt":"2025-05-12T00:20:00.000Z"}
])";

// Stands in for a busy desktop behind the transparent floating window.
QImage busyDesktop(QSize size) {
  // A new QImage has undefined pixels; the gradient fill below covers the whole rectangle, so none
  // of them survive.
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&out);
  QLinearGradient g(0, 0, size.width(), size.height());
  g.setColorAt(0, QColor("#1f6fb2"));
  g.setColorAt(0.5, QColor("#e8a33d"));
  g.setColorAt(1, QColor("#7a2c6b"));
  p.fillRect(out.rect(), g);
  p.setRenderHint(QPainter::Antialiasing);
  // A window of text and a few shapes, as an editor behind the card.
  p.fillRect(QRect(18, 40, size.width() - 60, size.height() / 2), QColor(250, 250, 252));
  p.setPen(QColor(40, 40, 48));
  QFont f = p.font();
  f.setPixelSize(13);
  p.setFont(f);
  // The line count follows the height so the text stays on the light panel. At 500 pixels there
  // are 12 lines, the last with its baseline at 64 + 11 * 18 = 262, and the panel ends at 290.
  for (int i = 0; i < size.height() / 40; ++i)
    p.drawText(30, 64 + i * 18, QStringLiteral("void render(Scene& s) { draw(s.items[%1]); } // 第 %1 行").arg(i));
  p.setBrush(QColor("#35c28a"));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(size.width() * 0.75, size.height() * 0.7), 70, 70);
  p.setBrush(QColor("#ffffff"));
  p.drawRect(QRectF(size.width() * 0.1, size.height() * 0.72, 120, 60));
  return out;
}

// Returns false when the view fails to load or the image can't be saved. The locals are destroyed
// in reverse order, so the view goes before the roots it shows, and the roots before the store and
// the temporary directory they use.
bool render(QQmlEngine& engine, const Scene& s, const Theme& theme, const QString& out) {
  QTemporaryDir dir;
  Store store;
  shot::presetTheme(store, theme.mode, theme.style);
  store.write("lunobe-todos-v2", parse(kTodos), nullptr);
  Json settings = settingsDefaults();
  settings["showOnboarding"] = false;
  shot::presetCachedWeather(store, settings, "杭州", 30.27);
  store.write("lunobe-settings-v2", settings, nullptr);
  store.write("lunobe-floating-size-v1", Json(ss(s.preset)), nullptr);
  store.write("lunobe-floating-opacity-v2", Json(s.opacity), nullptr);
  store.write("lunobe-music-immersive-mode", Json(ss(s.mode)), nullptr);
  store.write("lunobe-music-ambient-tone", Json(ss(s.tone)), nullptr);
  if (s.tracks) {
    // Three path tracks; the first has lyrics beside it.
    Json tracks = Json::array();
    const char* titles[] = {"夜航 Night Flight", "雨天的窗", "安静工作"};
    const char* colors[] = {"#8c7cf7", "#58c8b4", "#e488a5"};
    const double lengths[] = {245, 198.5, 312};
    for (int i = 0; i < 3; ++i)
      tracks.push_back({{"id", "track-" + std::to_string(i)},
                        {"title", titles[i]},
                        {"artist", "本地音乐"},
                        {"duration", lengths[i]},
                        {"color", colors[i]},
                        {"path", ss(dir.filePath(QStringLiteral("t%1.mp3").arg(i)))}});
    store.write("lunobe-tracks-v2", tracks, nullptr);
    store.write("lunobe-current-track", Json("track-0"), nullptr);
    store.write("lunobe-music-playing", Json(s.playing), nullptr);
    // With lyrics, 63.0 seconds falls between the lines stamped 01:02.5 and 01:08.0 below, so the
    // second line is the current one, with one line before it and one after.
    store.write("lunobe-music-progress", Json(s.lyrics ? 63.0 : 81.4), nullptr);
    store.write("lunobe-music-duration", Json(245), nullptr);
    Json playlists = parse(R"([{"id":"playlist-1","name":"夜航","trackIds":["track-0","track-2"]},
                               {"id":"playlist-2","name":"雨天","trackIds":[]}])");
    store.write("lunobe-music-playlists-v1", playlists, nullptr);
    if (s.manage) store.write("lunobe-active-playlist", Json("playlist-1"), nullptr);
    if (s.emptyPlaylist) store.write("lunobe-active-playlist", Json("playlist-2"), nullptr);
    if (s.lyrics) {
      // Puts a file at the first track's path by copying a QML resource built into the program.
      // Its bytes are not audio, and the .lrc beside it shares the base name t0.
      QFile::copy(QStringLiteral(":/Lunobe/Media/qml/MusicPage.qml"), dir.filePath(QStringLiteral("t0.mp3")));
      QFile lrc(dir.filePath(QStringLiteral("t0.lrc")));
      if (lrc.open(QIODevice::WriteOnly))
        lrc.write(
            "[ti:夜航]\n[00:58.0]城市在窗外慢慢暗下来\n[01:02.5]我把灯调到最低的一格\n[01:08.0]让声音替我说完今天\n");
    }
  }

  const bool floating = s.kind == Kind::Floating;
  // The main root is built for floating scenes too, and it is the one given the silent output. The
  // floating root is a second root over the same store.
  MainRoot main(store, nullptr, false);
  tasks::attachTasks(&main, store);
  media::attachMusicPage(&main, media::attachMusic(&main, test::SilentOutput::factory()));
  media::attachWeather(&main, offlineWeather());
  std::unique_ptr<MainRoot> floatingRoot;
  if (floating) {
    floatingRoot = std::make_unique<MainRoot>(store, nullptr, true);
    tasks::attachTasks(floatingRoot.get(), store);
    media::attachMusic(floatingRoot.get());
    media::attachWeather(floatingRoot.get(), offlineWeather());
  }
  MainRoot* root = floating ? floatingRoot.get() : &main;
  main.setCurrentPage(s.page);
  if (s.kind == Kind::InPage) main.openFloatingWindow();

  QQuickView view(&engine, nullptr);
  shot::prepareView(view, root, floating ? QStringLiteral("floating") : QStringLiteral("main"), s.width, s.height,
                    floating);
  if (!shot::load(view, shot::mainView())) return false;
  shot::showAtOrigin(view);
  shot::settle(300);
  if (media::MusicPage* page = main.attachment<media::MusicPage>(); page && page->isOpen()) {
    if (s.manage) page->toggleManage();
    if (s.immersive) page->toggleImmersive();
  }
  // Looked up on the root being shown, so floating scenes act on the floating root's widget and
  // not on the one belonging to main.
  if (auto* w = root->attachment<tasks::FloatingWidget>()) {
    if (s.detail) w->openDetail(3);
    if (s.popover == QLatin1String("opacity")) w->toggleOpacityPopover();
    if (s.popover == QLatin1String("size")) w->toggleSizePopover();
  }
  shot::settle(700);
  QImage image = shot::grabAndHide(view);
  // The floating window is grabbed with its transparency, so it is laid over a drawn backdrop of
  // the same size to make the opacity visible. Painting ends before the backdrop is assigned to
  // image.
  if (floating) {
    QImage back = busyDesktop(image.size());
    QPainter p(&back);
    p.drawImage(0, 0, image);
    p.end();
    image = back;
  }
  return shot::save(image, out);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  shot::SceneTool<Scene> tool(QStringLiteral("write every scene in two themes into DIR"), QString());
  const QList<Scene> all = scenes();
  // Listing needs only the names, so it returns before the clock, the views and the QML engine are
  // set up.
  if (tool.listOnly(app, all)) return 0;
  // Monday 2025-05-12, 09:40 at UTC+8.
  const QTimeZone zone(8 * 3600);
  // 09:40 at UTC+8 is 01:40 UTC. Holding the time still keeps date-dependent parts of the UI the
  // same from run to run.
  FixedClock clock(QDateTime(QDate(2025, 5, 12), QTime(9, 40), zone).toMSecsSinceEpoch(), zone);
  ScopedClock scoped(clock);
  tasks::defineTasks();
  media::defineMusicViews();
  // One engine serves every scene and outlives each view, since render() creates and destroys its
  // QQuickView within the call.
  QQmlEngine engine;
  shot::addImports(engine);
  return tool.run(
      all, {{QStringLiteral("tech"), QStringLiteral("dark")}, {QStringLiteral("literary"), QStringLiteral("light")}},
      [&](const Scene& s, const Theme& t, const QString& out) { return render(engine, s, t, out); });
}
