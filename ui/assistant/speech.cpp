/*
 * Picks a Chinese voice, converts rate and pitch to the engine's scale and tracks one utterance at
 * a time. speak() keeps the text in pending_ while the engine loads, and onStatus() passes it on
 * later; with a ready engine sayNow() gives it a fresh id and sends it off. The engine's started
 * and ended signals change the speaking flag only when their id equals current_.
 */
#include "speech.h"

#include <algorithm>
#include <cmath>

namespace lunobe::assistant {

// Each rule goes through the whole list before the next is tried, so a preferred voice at index 5
// beats a plain “zh-TW” one at index 0.
std::optional<int> chooseVoice(const QList<VoiceInfo>& voices) {
  for (int i = 0; i < voices.size(); ++i) {
    const VoiceInfo& v = voices[i];
    if (v.language.compare(QLatin1String("zh-CN"), Qt::CaseInsensitive) == 0 &&
        (v.name.contains(QLatin1String("Microsoft"), Qt::CaseInsensitive) ||
         v.name.contains(QLatin1String("Google"), Qt::CaseInsensitive)))
      return i;
  }
  for (int i = 0; i < voices.size(); ++i)
    if (voices[i].language.contains(QLatin1String("zh"))) return i;
  for (int i = 0; i < voices.size(); ++i) {
    const VoiceInfo& v = voices[i];
    if (v.name.contains(QLatin1String("Mandarin"), Qt::CaseInsensitive) && !v.name.contains(QLatin1Char('+'))) return i;
  }
  return std::nullopt;
}

double engineRate(double rate) {
  // Written as a negation so that NaN ends here too, before the logarithm.
  if (!(rate > 0)) return -1;
  // log2 turns 0.5 into -1, 1 into 0 and 2 into 1; the page's 0.92 becomes about -0.12.
  return std::clamp(std::log2(rate), -1.0, 1.0);
}

double enginePitch(double pitch) { return std::clamp(pitch - 1, -1.0, 1.0); }

SpeechOutput::SpeechOutput(SpeechEngine* engine, QObject* parent) : QObject(parent), engine_(engine) {
  if (!engine_) return;
  connect(engine_, &SpeechEngine::statusChanged, this, &SpeechOutput::onStatus);
  connect(engine_, &SpeechEngine::started, this, [this](quint64 id) {
    if (id == current_) setSpeaking(true);
  });
  connect(engine_, &SpeechEngine::ended, this, [this](quint64 id) {
    if (id == current_) setSpeaking(false);
  });
}

QString SpeechOutput::notice() const {
  if (!engine_ || engine_->status() == SpeechEngine::Status::missing)
    return QStringLiteral("当前系统没有提供语音播报能力，回答只以文字显示。");
  if (engine_->status() == SpeechEngine::Status::ready && !chooseVoice(engine_->voices()))
    return QStringLiteral("当前系统没有中文语音，回答只以文字显示。");
  // Also empty while the engine loads, although canSpeak() is false then.
  return {};
}

bool SpeechOutput::canSpeak() const {
  return engine_ && engine_->status() == SpeechEngine::Status::ready && chooseVoice(engine_->voices()).has_value();
}

void SpeechOutput::speak(const QString& text) {
  if (!engine_) return;
  switch (engine_->status()) {
    case SpeechEngine::Status::missing:
      return;
    case SpeechEngine::Status::loading:
      pending_ = text;
      return;
    case SpeechEngine::Status::ready:
      sayNow(text);
      return;
  }
}

void SpeechOutput::sayNow(const QString& text) {
  const std::optional<int> voice = chooseVoice(engine_->voices());
  // Without a Chinese voice the engine would read the characters as noise.
  if (!voice) return;
  Utterance u;
  u.id = nextId_++;
  u.text = text;
  u.voice = *voice;
  u.rate = engineRate(kSpeechRate);
  u.pitch = enginePitch(kSpeechPitch);
  // Set before say(), so a signal sent from inside that call is already compared with the new id.
  current_ = u.id;
  // The one being spoken is cancelled: its end no longer counts.
  setSpeaking(false);
  engine_->say(u);
}

void SpeechOutput::cancel() {
  pending_.reset();
  // Ids start at 1, so 0 matches no late signal.
  current_ = 0;
  setSpeaking(false);
  if (engine_ && engine_->status() == SpeechEngine::Status::ready) engine_->stop();
}

void SpeechOutput::onStatus() {
  emit noticeChanged();
  if (engine_->status() != SpeechEngine::Status::loading && pending_) {
    QString text = *pending_;
    // Cleared whatever the outcome: if the engine turns out to be missing, the text is dropped.
    pending_.reset();
    if (engine_->status() == SpeechEngine::Status::ready) sayNow(text);
  }
}

void SpeechOutput::setSpeaking(bool on) {
  if (on == speaking_) return;
  speaking_ = on;
  emit speakingChanged();
}

}  // namespace lunobe::assistant
