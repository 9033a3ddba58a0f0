#pragma once
// Speaking the assistant's answers: the voice choice, how the page's rate and
// pitch map onto the engine, the engine seam (the app's engine is Qt's text to
// speech on a thread of its own; tests use their own), and the page's speech
// output with its speaking flag.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace lunobe::assistant {

struct VoiceInfo {
  QString name;
  QString language;  // "zh-CN", "en", "C"…
};

// The voice for Chinese answers: the first whose language is zh-CN (any case)
// and whose name names Microsoft or Google; else the first whose language
// contains "zh"; else, for engines that list their voices under no language
// (speech-dispatcher puts its Mandarin voices under "C"), the first Mandarin
// voice by name, without a variant suffix ("+…"). Nothing when none speaks Chinese.
std::optional<int> chooseVoice(const QList<VoiceInfo>& voices);

// The page asks for rate 0.92 and pitch 0.78 on the scale where 1 is normal
// (rate 0.1..10 times the normal speed, pitch 0..2). The engine's scale is
// -1..1 with 0 normal: rate -1 is half speed and 1 double, pitch moves linearly.
inline constexpr double kSpeechRate = 0.92;
inline constexpr double kSpeechPitch = 0.78;
double engineRate(double rate);
double enginePitch(double pitch);

struct Utterance {
  quint64 id = 0;
  QString text;
  int voice = -1;  // index into the engine's voices, -1 = its default
  QString language = QStringLiteral("zh-CN");
  double rate = 0, pitch = 0;  // engine scale
};

// A speech engine. Lives on the thread that uses it; its signals arrive there.
class SpeechEngine : public QObject {
  Q_OBJECT
 public:
  enum class Status { loading, ready, missing };
  using QObject::QObject;

  virtual Status status() const = 0;
  virtual QList<VoiceInfo> voices() const = 0;
  // Speaks after cancelling whatever is being spoken.
  virtual void say(const Utterance& u) = 0;
  virtual void stop() = 0;

 signals:
  void statusChanged();
  void started(quint64 id);
  // Ended, cancelled or failed.
  void ended(quint64 id);
};

// The process's engine (Qt text to speech), made on first use on its own
// thread: its start blocks for seconds. Stopped when the application ends.
SpeechEngine* sharedSpeechEngine();
// Replaces the shared engine (tests); nullptr restores the real one.
void setSharedSpeechEngine(SpeechEngine* engine);

// The page's speech output: one utterance at a time, each new one cancels the
// one being spoken. Speaking becomes true when speech starts and false when it
// ends or fails. An answer asked for while the engine still starts is spoken
// when it is ready (only the latest one).
class SpeechOutput : public QObject {
  Q_OBJECT
 public:
  explicit SpeechOutput(SpeechEngine* engine, QObject* parent = nullptr);

  bool speaking() const { return speaking_; }
  // The page's line about speech: empty while answers can be spoken.
  QString notice() const;
  // Whether answers are spoken (false while the engine starts, without an
  // engine or without a Chinese voice).
  bool canSpeak() const;

  void speak(const QString& text);
  void cancel();

 signals:
  void speakingChanged();
  void noticeChanged();

 private:
  void onStatus();
  void sayNow(const QString& text);
  void setSpeaking(bool on);

  QPointer<SpeechEngine> engine_;
  std::optional<QString> pending_;
  quint64 nextId_ = 1;
  quint64 current_ = 0;
  bool speaking_ = false;
};

}  // namespace lunobe::assistant

Q_DECLARE_METATYPE(lunobe::assistant::Utterance)
Q_DECLARE_METATYPE(lunobe::assistant::VoiceInfo)
