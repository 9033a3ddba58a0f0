#include "chime.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QMediaDevices>
#include <QTimer>

#include <cmath>
#include <cstring>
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

QByteArray encode(const std::vector<float>& mono, const QAudioFormat& format) {
  const int channels = std::max(1, format.channelCount());
  const int bytes = format.bytesPerSample();
  QByteArray out(static_cast<qsizetype>(mono.size()) * channels * bytes, Qt::Uninitialized);
  char* p = out.data();
  for (float s : mono) {
    for (int c = 0; c < channels; ++c) {
      switch (format.sampleFormat()) {
        case QAudioFormat::UInt8: {
          auto v = static_cast<quint8>(std::lround(127.5 + s * 127.5));
          std::memcpy(p, &v, 1);
          break;
        }
        case QAudioFormat::Int16: {
          auto v = static_cast<qint16>(std::lround(s * 32767.0));
          std::memcpy(p, &v, 2);
          break;
        }
        case QAudioFormat::Int32: {
          auto v = static_cast<qint32>(std::llround(s * 2147483647.0));
          std::memcpy(p, &v, 4);
          break;
        }
        default:
          std::memcpy(p, &s, 4);
          break;
      }
      p += bytes;
    }
  }
  return out;
}

}  // namespace

double chimeGain(double t) {
  if (t < 0 || t >= kChimeToneLength) return 0;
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
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) {
    qInfo() << "reminder chime: no audio output";
    return;
  }
  QAudioFormat format = device.preferredFormat();
  if (format.sampleRate() <= 0 || format.sampleFormat() == QAudioFormat::Unknown) {
    format.setSampleRate(48000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
  }
  auto* buffer = new QBuffer;
  buffer->setData(encode(chimeSamples(format.sampleRate()), format));
  buffer->open(QIODevice::ReadOnly);
  auto* sink = new QAudioSink(device, format);
  buffer->setParent(sink);
  sink->start(buffer);
  if (sink->error() != QAudio::NoError) {
    qInfo() << "reminder chime: audio output failed" << sink->error();
    delete sink;
    return;
  }
  // The output is released a while after the chime has been handed over.
  QTimer::singleShot(1100, sink, [sink] {
    sink->stop();
    sink->deleteLater();
  });
}

}  // namespace lunobe::tasks
