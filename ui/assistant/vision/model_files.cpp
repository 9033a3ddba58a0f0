/*
 * Picks the folder and file names of the hand models from the environment, the executable's
 * location and the build setting, without checking that the model files exist.
 */
#include "model_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lunobe::vision {

QString modelDirectory() {
  QString env = qEnvironmentVariable("LUNOBE_MODEL_DIR");
  if (!env.isEmpty()) return env;
  // applicationDirPath() needs an application object; without one this step is skipped.
  if (QCoreApplication::instance()) {
    QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("mediapipe/models");
    if (QFileInfo(beside).isDir()) return beside;
  }
#ifdef LUNOBE_SOURCE_MODEL_DIR
  return QStringLiteral(LUNOBE_SOURCE_MODEL_DIR);
#else
  // A relative path, so it depends on the working directory.
  return QStringLiteral("mediapipe/models");
#endif
}

// Any variant other than Full gets the lite file.
QString palmModelFile(ModelVariant v) {
  return v == ModelVariant::Full ? QStringLiteral("palm_detection_full.tflite")
                                 : QStringLiteral("palm_detection_lite.tflite");
}

QString landmarkModelFile(ModelVariant v) {
  return v == ModelVariant::Full ? QStringLiteral("hand_landmark_full.tflite")
                                 : QStringLiteral("hand_landmark_lite.tflite");
}

}  // namespace lunobe::vision
