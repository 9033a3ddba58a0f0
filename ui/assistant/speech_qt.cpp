// The app's speech engine: Qt's text to speech, run on a thread of its own,
// since making an engine blocks for seconds (speech-dispatcher starts its
// daemon) and it must not hold up the window.
#include <QCoreApplication>
#include <QDebug>
#include <QLocale>
#include <QMutex>
#include <QSet>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>
#include <QVoice>

#include "speech.h"

namespace lunobe::assistant {
namespace {

// QLocale writes “zh_CN”, while chooseVoice() compares with “zh-CN”.
QString languageOf(const QLocale& l) { return l.name().replace(QLatin1Char('_'), QLatin1Char('-')); }

// Everything that touches QTextToSpeech, on the speech thread.
class SpeechWorker : public QObject {
  Q_OBJECT
 public:
  // Emits loaded() exactly once. An engine in the Error state is passed over; the first that works
  // but has no Chinese voice is kept and taken only when no engine has one. So loaded(true) does
  // not promise a Chinese voice, and SpeechOutput checks for one itself.
  void init() {
    // The platform's default engine first, then the others until one speaks Chinese.
    std::unique_ptr<QTextToSpeech> fallback;
    QList<QVoice> fallbackVoices;
    auto consider = [&](std::unique_ptr<QTextToSpeech> tts) {
      if (tts->state() == QTextToSpeech::Error) return false;
      QList<QVoice> voices = allVoices(*tts);
      if (chooseVoice(describe(voices))) {
        take(std::move(tts), voices);
        return true;
      }
      if (!fallback) {
        fallback = std::move(tts);
        fallbackVoices = voices;
      }
      return false;
    };
    auto first = std::make_unique<QTextToSpeech>();
    // Read before the move below empties `first`; the loop then skips this engine instead of
    // making it twice.
    const QString tried = first->engine();
    if (consider(std::move(first))) return;
    for (const QString& name : QTextToSpeech::availableEngines())
      if (name != tried && consider(std::make_unique<QTextToSpeech>(name))) return;
    if (fallback)
      take(std::move(fallback), fallbackVoices);
    else
      emit loaded(false, {});
  }

  void say(const Utterance& u) {
    if (!tts_) return;
    if (tts_->state() == QTextToSpeech::Speaking || tts_->state() == QTextToSpeech::Paused) {
      // The cancelled one ends first; the new one starts when the engine is free.
      pending_ = u;
      tts_->stop();
      waitStop_.start();
      return;
    }
    start(u);
  }

  void stop() {
    // Cleared before the engine stops, since the state change that follows would otherwise start
    // the waiting utterance.
    pending_.reset();
    if (tts_) tts_->stop();
  }

  void finish() {
    waitStop_.stop();
    tts_.reset();
  }

 signals:
  void loaded(bool ok, const QList<lunobe::assistant::VoiceInfo>& voices);
  void started(quint64 id);
  void ended(quint64 id);

 private:
  // The engine reports voices for its current locale, so each locale is set in turn. A name found
  // under several locales is kept once, under the first. The order matters: Utterance::voice is an
  // index into this list.
  static QList<QVoice> allVoices(QTextToSpeech& tts) {
    QList<QVoice> out;
    QSet<QString> seen;
    // speech-dispatcher lists voices by locale, some under "C": gather them all.
    QList<QLocale> locales = tts.availableLocales();
    if (locales.isEmpty()) locales << tts.locale();
    for (const QLocale& l : locales) {
      tts.setLocale(l);
      for (const QVoice& v : tts.availableVoices()) {
        if (seen.contains(v.name())) continue;
        seen.insert(v.name());
        out << v;
      }
    }
    return out;
  }
  static QList<VoiceInfo> describe(const QList<QVoice>& voices) {
    QList<VoiceInfo> infos;
    for (const QVoice& v : voices) infos.push_back({v.name(), languageOf(v.locale())});
    return infos;
  }

  void take(std::unique_ptr<QTextToSpeech> tts, const QList<QVoice>& voices) {
    tts_ = std::move(tts);
    voices_ = voices;
    waitStop_.setSingleShot(true);
    waitStop_.setInterval(1000);
    connect(&waitStop_, &QTimer::timeout, this, [this] { onState(QTextToSpeech::Ready); });
    connect(tts_.get(), &QTextToSpeech::stateChanged, this, &SpeechWorker::onState);
    emit loaded(true, describe(voices_));
  }

  void start(const Utterance& u) {
    // Set before say(), so the state change to Speaking can report this id.
    current_ = u.id;
    if (u.voice >= 0 && u.voice < voices_.size())
      tts_->setVoice(voices_[u.voice]);
    else
      tts_->setLocale(QLocale(u.language));
    tts_->setRate(u.rate);
    tts_->setPitch(u.pitch);
    tts_->say(u.text);
  }

  void onState(QTextToSpeech::State s) {
    if (s == QTextToSpeech::Speaking) {
      // While another utterance waits, the one speaking is being cancelled, so its start is not
      // reported.
      if (!pending_ && current_) emit started(current_);
      return;
    }
    if (s == QTextToSpeech::Paused) return;
    // Ready or Error: the current utterance is over.
    waitStop_.stop();
    if (current_) emit ended(current_);
    current_ = 0;
    if (pending_) {
      // Copied and cleared first, because start() may lead back into onState(), which must not
      // find it again.
      Utterance next = *pending_;
      pending_.reset();
      start(next);
    }
  }

  std::unique_ptr<QTextToSpeech> tts_;
  QList<QVoice> voices_;
  std::optional<Utterance> pending_;
  quint64 current_ = 0;
  QTimer waitStop_;
};

class QtSpeechEngine : public SpeechEngine {
  Q_OBJECT
 public:
  QtSpeechEngine() {
    qRegisterMetaType<Utterance>();
    qRegisterMetaType<QList<VoiceInfo>>();
    thread_.setObjectName(QStringLiteral("speech"));
    // Made without a parent, as moveToThread() refuses an object that has one; it is deleted when
    // the thread finishes.
    worker_ = new SpeechWorker;
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    // With `this` as context the lambda runs on the engine object's own thread, where its users
    // read status() and voices(), so the fields need no lock. They are set before statusChanged(),
    // as SpeechOutput reads them in its slot.
    connect(worker_, &SpeechWorker::loaded, this, [this](bool ok, const QList<VoiceInfo>& voices) {
      voices_ = voices;
      status_ = ok ? Status::ready : Status::missing;
      if (!ok) qInfo() << "assistant: no speech engine";
      emit statusChanged();
    });
    connect(worker_, &SpeechWorker::started, this, &SpeechEngine::started);
    connect(worker_, &SpeechWorker::ended, this, &SpeechEngine::ended);
    thread_.start();
    QMetaObject::invokeMethod(worker_, &SpeechWorker::init, Qt::QueuedConnection);
  }
  ~QtSpeechEngine() override {
    // Blocks until the speech thread has handled what was queued earlier, an unfinished init()
    // included. Called on the speech thread itself, it would deadlock.
    QMetaObject::invokeMethod(worker_, &SpeechWorker::finish, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
  }

  Status status() const override { return status_; }
  QList<VoiceInfo> voices() const override { return voices_; }
  void say(const Utterance& u) override {
    // The lambda holds its own copy of the utterance, since the caller's may be gone when it runs.
    // Calls queued to the worker run in the order they were made.
    QMetaObject::invokeMethod(
        worker_, [w = worker_, u] { w->say(u); }, Qt::QueuedConnection);
  }
  void stop() override { QMetaObject::invokeMethod(worker_, &SpeechWorker::stop, Qt::QueuedConnection); }

 private:
  QThread thread_;
  SpeechWorker* worker_;
  Status status_ = Status::loading;
  QList<VoiceInfo> voices_;
};

QMutex gEngineMutex;
SpeechEngine* gOverride = nullptr;
QtSpeechEngine* gEngine = nullptr;

void shutdownEngine() {
  delete gEngine;
  gEngine = nullptr;
}

}  // namespace

// Gives null while there is neither an override nor an application object, and a later call tries
// again. The real engine lives on the thread of the call that made it, where its signals arrive.
SpeechEngine* sharedSpeechEngine() {
  QMutexLocker lock(&gEngineMutex);
  if (gOverride) return gOverride;
  if (!gEngine && QCoreApplication::instance()) {
    gEngine = new QtSpeechEngine;
    // Ends with the application object, while its thread can still be joined.
    qAddPostRoutine(shutdownEngine);
  }
  return gEngine;
}

// Does not take ownership and affects later lookups only; a SpeechOutput keeps the engine it was
// given.
void setSharedSpeechEngine(SpeechEngine* engine) {
  QMutexLocker lock(&gEngineMutex);
  gOverride = engine;
}

}  // namespace lunobe::assistant

#include "speech_qt.moc"
