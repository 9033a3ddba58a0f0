/*
 * Builds a factory that loads the sound module when called and asks its entry point for a new
 * output, giving null when there is no application object or the entry point cannot be resolved.
 */
#include "audio_output.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibrary>

namespace lunobe::media {

AudioOutputFactory systemAudioOutput(const QString& modulePath) {
  return [modulePath](AudioOutput::Events events) -> std::unique_ptr<AudioOutput> {
    if (!QCoreApplication::instance()) return nullptr;
    const QString path = modulePath.isEmpty()
                             ? QCoreApplication::applicationDirPath() + QStringLiteral("/lunobe_music_output")
                             : modulePath;
    // The module stays loaded for the rest of the run.
    QLibrary module(path);
    auto create = reinterpret_cast<LunobeMusicOutputCreate>(module.resolve("lunobe_music_output_create"));
    if (!create) {
      qInfo().noquote() << "music: no sound output module:" << module.errorString();
      return nullptr;
    }
    // The pointer is to this call's own parameter, so the module must not keep the address.
    return std::unique_ptr<AudioOutput>(create(&events));
  };
}

}  // namespace lunobe::media
