/*
 * Computes the reminder chime as mono samples and hands it to a sound module that is loaded at run
 * time. playReminderChime gives the hook precedence; otherwise it passes fillChime to the module,
 * which calls back with its own sample rate and buffer. The hook and the loaded function are
 * shared by the whole process.
 */
#include "chime.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibrary>

#include <cmath>
#include <numbers>

namespace lunobe::tasks {
namespace {

constexpr double kFloor = 0.0001;
constexpr double kPeak = 0.18;
constexpr double kRise = 0.025;
constexpr double kFallEnd = 0.22;

std::function<void()>& hook() {
  static std::function<void()> h;
  return h;
}

// The module sizes the buffer itself, so a count beyond the computed samples is padded with
// silence.
void fillChime(int rate, float* out, int count) {
  const std::vector<float> samples = chimeSamples(rate);
  for (int i = 0; i < count; ++i) out[i] = i < static_cast<int>(samples.size()) ? samples[i] : 0.0f;
}

// The sound output module beside the executable, loaded once, on first use.
using PlayFn = bool (*)(void (*)(int, float*, int), double);
// A failed load is remembered too: later chimes stay silent without another attempt or log line.
PlayFn chimeOutput() {
  static PlayFn play = [] {
    QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/lunobe_chime"));
    auto fn = reinterpret_cast<PlayFn>(module.resolve("lunobe_chime_play"));
    if (!fn) qInfo().noquote() << "reminder chime: no sound output module:" << module.errorString();
    return fn;
  }();
  return play;
}

}  // namespace

double chimeGain(double t) {
  if (t < 0 || t >= kChimeToneLength) return 0;
  // An exponential curve cannot start from 0, hence kFloor. Halfway up, at 0.0125 s, the gain is
  // sqrt(0.0001 * 0.18), about 0.0042.
  if (t < kRise) return kFloor * std::pow(kPeak / kFloor, t / kRise);
  if (t < kFallEnd) return kPeak * std::pow(kFloor / kPeak, (t - kRise) / (kFallEnd - kRise));
  return kFloor;
}

std::vector<float> chimeSamples(int sampleRate) {
  const auto n = static_cast<size_t>(std::ceil(kChimeSeconds * sampleRate));
  std::vector<float> out(n, 0.0f);
  for (int k = 0; k < 3; ++k) {
    const double start = kChimeToneSpacing * k;
    const auto first = static_cast<size_t>(std::ceil(start * sampleRate));
    for (size_t i = first; i < n; ++i) {
      const double t = static_cast<double>(i) / sampleRate - start;
      if (t >= kChimeToneLength) break;
      // Neighbouring tones overlap for 0.06 s, but never all three, so the sum stays within 2 *
      // 0.18 = 0.36 and fits the integer formats without clamping.
      out[i] += static_cast<float>(chimeGain(t) * std::sin(2 * std::numbers::pi * kChimeFrequencies[k] * t));
    }
  }
  return out;
}

void setChimeHook(std::function<void()> h) { hook() = std::move(h); }

void playReminderChime() {
  if (hook()) {
    hook()();
    return;
  }
  if (!QCoreApplication::instance()) return;
  if (PlayFn play = chimeOutput()) play(&fillChime, kChimeSeconds);
}

}  // namespace lunobe::tasks
