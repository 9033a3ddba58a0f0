#pragma once
// The speech-recognition seam of the voice button. Qt offers no recognizer on
// the desktop platforms we build for, so the app has none and the page answers
// with its fixed message; a platform that has one plugs it in here.
#include <QObject>
#include <QString>

namespace lunobe::assistant {

class SpeechRecognizer : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // A new recognition: language zh-CN, final results only, one utterance.
  virtual void start() = 0;
  virtual void stop() = 0;

 signals:
  // The first alternative of the first result (may be empty).
  void recognized(const QString& text);
  // Recognition ended or failed.
  void ended();
};

}  // namespace lunobe::assistant
