// lunobe_assistant_shot: renders the assistant page (inside the main shell)
// in its states, the camera view on recorded frames, and the companion window
// over a desktop picture, on host-less roots over an in-memory store at a
// fixed clock, and writes PNG grabs.
//
//   lunobe_assistant_shot --sheet DIR [--theme STYLE-MODE]
//   lunobe_assistant_shot --out FILE --scene NAME [--theme STYLE-MODE]
//   lunobe_assistant_shot --list      the scene names
//
// Run it under X with the OpenGL backend so that blur, glow and shadows show.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRadialGradient>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "assistant.h"
#include "assistant_page.h"
#include "clock.h"
#include "companion_root.h"
#include "main_root.h"
#include "page_registry.h"
#include "recognition.h"
#include "records.h"
#include "shot_support.h"
#include "speech.h"
#include "store.h"

// Turns a table of scenes into pictures. main() installs a fixed clock and one shared speech
// engine, then hands the table to the scene tool, which calls render() for a scene, a theme and an
// output path. render() seeds a new store, builds a root on it, loads the QML view, drives the
// page or the companion into the scene's state and grabs the window. The speech, recogniser,
// camera and detector classes here give fixed answers or none, so no scene depends on a device or
// on a model file.
Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lunobe_AssistantPlugin)

using namespace lunobe;
using namespace lunobe::assistant;

namespace {

// Monday 2025-05-12, 09:40 at UTC+8.
const QTimeZone kZone(8 * 3600);
// Equal to 01:40 UTC, ten minutes after the updatedAt in kWeather, so the weather has the same age
// on every run.
const qint64 kNow = QDateTime(QDate(2025, 5, 12), QTime(9, 40), kZone).toMSecsSinceEpoch();

// The text must be valid JSON: the result is dereferenced without a check, which suits the
// literals below.
Json parse(const char* text) { return *tryParse(text); }

// Around 09:40 on the 12th the list covers several cases: one entry done at 08:00, four open ones
// with a later time, one without a time and one planned for the 14th.
const char* kTodos = R"([
 {"id":1,"title":"整理今天最重要的三件事","priority":"high","planDate":"2025-05-12","time":"10:30","status":"action"},
 {"id":2,"title":"提交季度报告","priority":"high","planDate":"2025-05-12","time":"17:00","status":"action"},
 {"id":3,"title":"确认项目方案","priority":"medium","status":"waiting","planDate":"2025-05-12","time":"18:00"},
 {"id":4,"title":"买咖啡豆","priority":"medium","planDate":"2025-05-12","time":"08:00","status":"action","completed":true},
 {"id":5,"title":"晚间复盘，写下今天最值得记住的片段和明天的第一件事","priority":"low","planDate":"2025-05-12","status":"action"},
 {"id":6,"title":"预约牙医复查","priority":"low","planDate":"2025-05-14","time":"08:30","status":"action"},
 {"id":7,"title":"报销单据","priority":"low","planDate":"2025-05-12","time":"12:00","status":"action"}
])";
const char* kWeather =
    R"({"label":"杭州","condition":"多云","temperature":23.6,"apparentTemperature":24.2,"humidity":61,"code":2,"updatedAt":"2025-05-12T01:30:00.000Z"})";

class ShotSpeech : public SpeechEngine {
 public:
  Status status() const override { return Status::ready; }
  QList<VoiceInfo> voices() const override { return {{QStringLiteral("Huihui"), QStringLiteral("zh-CN")}}; }
  // Plays nothing and keeps the id, which render() needs to emit started and ended for the
  // utterance the page is waiting on.
  void say(const Utterance& u) override { last = u.id; }
  void stop() override {}
  quint64 last = 0;
};

class ShotRecognizer : public SpeechRecognizer {
 public:
  // Emits neither a result nor an end, so the page is still listening when the picture is taken.
  void start() override {}
  void stop() override {}
};

// A camera that shows one picture again and again.
class PictureSource : public FrameSource {
 public:
  explicit PictureSource(QImage picture) : picture_(std::move(picture)) {}
  void start() override {
    emit opened();
    connect(&timer_, &QTimer::timeout, this, [this] {
      // The lambda holds its own QImage copy, which shares the pixels, so a frame can still be
      // read after this source is gone. The serial is raised first: frames count 1, 2, 3, though
      // the picture stays the same.
      QImage p = picture_;
      emit frameArrived(CameraFrame{++serial_, [p] { return p; }});
    });
    timer_.start(60);
  }

 private:
  QImage picture_;
  QTimer timer_;
  quint64 serial_ = 0;
};

// Finds a pinching hand at one place, or fails to load.
class PlacedDetector : public HandDetector {
 public:
  PlacedDetector(bool loads, double x, double y) : loads_(loads), x_(x), y_(y) {}
  void start() override {
    // Reports from the event loop, after start() has returned, as a real load would. With this as
    // context, the call is dropped if the detector is deleted first.
    QTimer::singleShot(0, this, [this] {
      if (loads_) {
        ready_ = true;
        emit loaded();
      } else {
        emit loadFailed(QStringLiteral("no model"));
      }
    });
  }
  void close() override { ready_ = false; }
  bool isReady() const override { return ready_; }
  bool isBusy() const override { return false; }
  bool submit(std::function<QImage()>) override {
    // Frames are refused until the model has loaded and again after close().
    if (!ready_) return false;
    QTimer::singleShot(0, this, [this] {
      vision::DetectionResult r;
      vision::HandLandmarks h;
      // The two fingertips lie 0.02 apart around the given place: for x = 0.31 the thumb is at
      // 0.30 and the index finger at 0.32, both at the same height. The submitted picture is not
      // looked at.
      h.points[vision::kThumbTip] = {float(x_ - 0.01), float(y_), 0};
      h.points[vision::kIndexTip] = {float(x_ + 0.01), float(y_), 0};
      r.hand = h;
      emit detected(r);
    });
    return true;
  }

 private:
  bool loads_, ready_ = false;
  double x_, y_;
};

// A desk-like picture: the camera's frame in the camera scenes.
QImage cameraPicture() {
  QImage img(QString::fromUtf8(LUNOBE_ASSISTANT_FIXTURES "/handSrc.jpg"));
  QImage frame(1280, 720, QImage::Format_RGB32);
  frame.fill(QColor(58, 54, 50));
  QPainter p(&frame);
  // The photograph fills 960 of the 1280 columns, leaving 160 of the plain colour on each side. If
  // it cannot be read, the plain frame is used alone.
  if (!img.isNull()) p.drawImage(QRectF(160, 0, 960, 720), img);
  return frame;
}

enum class Kind { Page, Companion };

// One row of the table. state and weather matter to page scenes, mood and expanded to companion
// scenes; size and to-dos apply to both kinds.
struct Scene {
  QString name;
  Kind kind = Kind::Page;
  int width = 1380, height = 860;
  // Page: "idle", "listening", "speaking", "fullscreen", "conversation",
  // "camera", "camera-unavailable", "camera-error", "no-speech".
  QString state = QStringLiteral("idle");
  bool weather = false;
  // Companion: the mood drawn and whether the card is open.
  QString mood = QStringLiteral("idle");
  bool expanded = false;
  // Not owned: it points at a string literal, either kTodos or the empty list "[]".
  const char* todos = kTodos;
};

QList<Scene> scenes() {
  QList<Scene> list;
  // The returned pointer leads into the list and is good only until the next append, so callers
  // use it at once, as in setting weather on the same line.
  auto page = [&](const char* name, const char* state, int w = 1380, int h = 860) {
    Scene s;
    s.name = QString::fromLatin1(name);
    s.state = QString::fromLatin1(state);
    s.width = w;
    s.height = h;
    list << s;
    return &list.last();
  };
  page("page-idle", "idle");
  page("page-listening", "listening");
  page("page-speaking", "speaking");
  page("page-fullscreen", "fullscreen");
  page("page-conversation", "conversation")->weather = true;
  page("page-narrow", "conversation", 880, 1200);
  page("page-1080", "idle", 1080, 760);
  page("page-camera-error", "camera-error");
  page("page-no-speech", "no-speech");
  page("camera-panel", "camera")->weather = true;
  page("camera-unavailable", "camera-unavailable");
  auto companion = [&](const char* name, const char* mood, bool expanded, const char* todos = kTodos) {
    Scene s;
    s.name = QString::fromLatin1(name);
    s.kind = Kind::Companion;
    s.mood = QString::fromLatin1(mood);
    s.expanded = expanded;
    s.todos = todos;
    // The window size follows from the card: 420 by 510 when open, 190 by 250 when compact.
    s.width = expanded ? 420 : 190;
    s.height = expanded ? 510 : 250;
    list << s;
  };
  // Makes four compact scenes. The text behind qPrintable lives until the call ends, which is
  // enough because companion() copies it into a QString.
  for (const char* mood : {"idle", "wave", "happy", "thinking"})
    companion(qPrintable(QStringLiteral("companion-compact-%1").arg(QString::fromLatin1(mood))), mood, false);
  companion("companion-expanded", "happy", true);
  companion("companion-expanded-empty", "wave", true, "[]");
  return list;
}

// Runs the event loop until the condition holds or the time is up. The condition is asked once
// more at the end, so success in the last round still counts; it is called many times and should
// have no side effects.
bool waitFor(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Stands in for the desktop behind the transparent companion window.
QImage overDesktop(const QImage& grab, bool dark) {
  // Painted from back to front: gradient, foreign window, then the grab, whose transparent parts
  // let the first two show through.
  QImage out(grab.size(), QImage::Format_ARGB32_Premultiplied);
  QPainter p(&out);
  QLinearGradient g(0, 0, out.width(), out.height());
  g.setColorAt(0, dark ? QColor("#2b3346") : QColor("#9fb4cf"));
  g.setColorAt(1, dark ? QColor("#14161d") : QColor("#e9ddc9"));
  p.fillRect(out.rect(), g);
  // A window of another program behind it.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, dark ? 30 : 150));
  // Runs off the right edge on purpose of the numbers: 0.45 + 0.7 is 1.15 widths. For a grab 190
  // wide it spans 85.5 to 218.5 and is cut at 190.
  p.drawRoundedRect(QRectF(out.width() * 0.45, out.height() * 0.08, out.width() * 0.7, out.height() * 0.5), 10, 10);
  p.drawImage(0, 0, grab);
  return out;
}

// Fills the store before a root is built on it, so the root starts from these values. Settings and
// to-dos go through the same repair functions the tests use; without the weather flag no weather
// is written.
void presetStore(Store& store, const Scene& s, const shot::Theme& theme) {
  shot::presetTheme(store, theme.mode, theme.style);
  Json settings = settingsDefaults();
  settings["showOnboarding"] = false;
  store.write("lunobe-settings-v2", repairSettings(settings), nullptr);
  store.write("lunobe-todos-v2", repairTodos(parse(s.todos)), nullptr);
  if (s.weather) store.write("lunobe-weather-cache-v1", parse(kWeather), nullptr);
}

bool render(QQmlEngine& engine, ShotSpeech& speech, const Scene& s, const shot::Theme& theme, const QString& out) {
  // Store, root and view are declared in this order so that they are destroyed in reverse: the
  // view goes while the root it is bound to still exists, and the root while its store does.
  Store store;
  presetStore(store, s, theme);
  std::unique_ptr<QObject> root;
  ShotRecognizer recognizer;
  AssistantPage* page = nullptr;
  CompanionRoot* companion = nullptr;
  QUrl source;
  if (s.kind == Kind::Companion) {
    companion = new CompanionRoot(store, nullptr);
    root.reset(companion);
    // render() makes the one mood tick itself; a running timer could draw another mood before the
    // grab.
    companion->moodTimer().stop();
    source = QUrl(QStringLiteral("qrc:/Lunobe/Assistant/qml/CompanionView.qml"));
  } else {
    auto* r = new MainRoot(store, nullptr, false);
    root.reset(r);
    extendMainRoot(r);
    r->setCurrentPage(QStringLiteral("assistant"));
    page = r->attachment<AssistantPage>();
    const bool unavailable = s.state == QLatin1String("camera-unavailable");
    // The factories are set before openVision() asks for a camera. A null source stands for a
    // platform without camera access, which the page answers with its error text.
    if (s.state == QLatin1String("camera-error"))
      page->camera()->setSourceFactory([] { return nullptr; });
    else
      page->camera()->setSourceFactory([] { return std::make_unique<PictureSource>(cameraPicture()); });
    // Only the camera-unavailable scene gets a detector that fails to load; the others see a hand
    // at 0.31, 0.36.
    page->camera()->setDetectorFactory(
        [unavailable] { return std::unique_ptr<HandDetector>(new PlacedDetector(!unavailable, 0.31, 0.36)); });
    // Takes the engine from this page alone; the shared one stays in place for the scenes that
    // follow.
    if (s.state == QLatin1String("no-speech")) page->setSpeechEngine(nullptr);
    source = QUrl(QStringLiteral("qrc:/Lunobe/Core/qml/MainView.qml"));
  }

  QQuickView view(&engine, nullptr);
  shot::prepareView(view, root.get(), companion ? QStringLiteral("companion") : QStringLiteral("main"), s.width,
                    s.height, companion != nullptr);
  if (!shot::load(view, source)) return false;
  shot::showAtOrigin(view);
  shot::settle(150);

  if (page) {
    // The page's items arrive some time after the shell has loaded, so the message list is awaited
    // before the page is driven.
    if (!waitFor([&] { return view.rootObject()->findChild<QObject*>(QStringLiteral("assistantMessages")); })) {
      std::fprintf(stderr, "the assistant page did not load\n");
      return false;
    }
    const QString& st = s.state;
    if (st == QLatin1String("listening")) {
      page->setRecognizer(&recognizer);
      page->voice();
    } else if (st == QLatin1String("speaking") || st == QLatin1String("conversation") ||
               st == QLatin1String("fullscreen")) {
      page->ask(QStringLiteral("今天有什么待办"));
      if (st != QLatin1String("speaking")) {
        page->ask(QStringLiteral("现在天气怎么样"));
        page->ask(QStringLiteral("Hello"));
      }
      // ask() has left the id of its newest utterance in speech.last. The speaking scene gets no
      // ended signal and so stays in mid-speech, while the other two finish and show a quiet page.
      emit speech.started(speech.last);
      if (st == QLatin1String("fullscreen")) page->toggleFullScreen();
      if (st != QLatin1String("speaking")) emit speech.ended(speech.last);
    } else if (st.startsWith(QLatin1String("camera"))) {
      page->openVision();
    } else if (st == QLatin1String("no-speech")) {
      page->ask(QStringLiteral("你好"));
    }
    if (st == QLatin1String("camera") || st == QLatin1String("camera-unavailable")) {
      // Without this wait the grab could come before the first camera frame. The camera-error
      // scene is left out, since it has no source to send one.
      if (!waitFor([&] {
            auto* pic =
                view.rootObject()->window()->contentItem()->findChild<QObject*>(QStringLiteral("visionPicture"));
            return pic && pic->property("framesShown").toInt() > 0;
          })) {
        std::fprintf(stderr, "the camera view showed no frame\n");
        return false;
      }
    }
    // No hand is ever reported in this scene, so a pointer position is fed in instead.
    if (st == QLatin1String("camera-unavailable")) page->camera()->pointerMoved(40, 62);
  } else {
    if (s.mood == QLatin1String("wave"))
      companion->setRandom([] { return 1; });
    else if (s.mood == QLatin1String("happy"))
      companion->setRandom([] { return 2; });
    else if (s.mood == QLatin1String("thinking"))
      companion->setRandom([] { return 3; });
    else
      companion->setRandom([] { return 0; });
    // The order counts: the random source is replaced first, then the card is opened, and only
    // then does moodTick() draw the mood from the fixed number.
    if (s.expanded) companion->toggleCard();
    companion->moodTick();
    if (s.expanded && s.mood == QLatin1String("wave")) companion->chat(QStringLiteral("今天还有什么"));
  }
  shot::settle(s.kind == Kind::Companion ? 700 : 600);
  QImage image = shot::grabAndHide(view);
  // Any mode other than "light" gets the dark desktop.
  if (companion) image = overDesktop(image, theme.mode != QLatin1String("light"));
  return shot::save(image, out);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  shot::SceneTool<Scene> tool(QStringLiteral("write every scene in each sheet theme into DIR"),
                              QStringLiteral("page-idle"));
  // Seventeen scenes: eleven of the page and six of the companion. With the three sheet themes
  // below that makes 51 pictures for a full sheet.
  const QList<Scene> all = scenes();
  if (tool.listOnly(app, all)) return 0;
  // The clock is in place before any root is built, so dates such as today come from kNow.
  FixedClock clock(kNow, kZone);
  ScopedClock scoped(clock);
  ShotSpeech speech;
  setSharedSpeechEngine(&speech);
  defineAssistant();
  QQmlEngine engine;
  shot::addImports(engine);
  const QList<shot::Theme> sheetThemes = {{QStringLiteral("tech"), QStringLiteral("dark")},
                                          {QStringLiteral("tech"), QStringLiteral("light")},
                                          {QStringLiteral("cyber"), QStringLiteral("light")}};
  // The QML engine and the speech engine are shared by the whole run; store, root and view are new
  // for each call.
  const int code = tool.run(all, sheetThemes, [&](const Scene& s, const shot::Theme& theme, const QString& out) {
    return render(engine, speech, s, theme, out);
  });
  // The shared pointer refers to a local object, so it is cleared before that object is destroyed.
  setSharedSpeechEngine(nullptr);
  return code;
}
