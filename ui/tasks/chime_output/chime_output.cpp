// The chime's sound output, in a module of its own: the audio libraries
// load with the first chime instead of with the program.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QMediaDevices>
#include <QTimer>
#include <QtGlobal>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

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

// Plays `seconds` of mono sound that `fill` writes at the output's sample
// rate. False when there is no output or it fails (logged).
extern "C" Q_DECL_EXPORT bool lunobe_chime_play(void (*fill)(int rate, float* out, int count), double seconds) {
  if (!QCoreApplication::instance() || !fill) return false;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) {
    qInfo() << "reminder chime: no audio output";
    return false;
  }
  QAudioFormat format = device.preferredFormat();
  if (format.sampleRate() <= 0 || format.sampleFormat() == QAudioFormat::Unknown) {
    format.setSampleRate(48000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
  }
  std::vector<float> mono(static_cast<size_t>(std::ceil(seconds * format.sampleRate())), 0.0f);
  fill(format.sampleRate(), mono.data(), static_cast<int>(mono.size()));
  auto* buffer = new QBuffer;
  buffer->setData(encode(mono, format));
  buffer->open(QIODevice::ReadOnly);
  auto* sink = new QAudioSink(device, format);
  buffer->setParent(sink);
  sink->start(buffer);
  if (sink->error() != QAudio::NoError) {
    qInfo() << "reminder chime: audio output failed" << sink->error();
    delete sink;
    return false;
  }
  // The output is released a while after the chime has been handed over.
  QTimer::singleShot(1100, sink, [sink] {
    sink->stop();
    sink->deleteLater();
  });
  return true;
}
