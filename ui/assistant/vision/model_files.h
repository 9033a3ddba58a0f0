#pragma once
// Where the hand models live at run time.
//
// The folder is, first match wins:
//  1. $LUNOBE_MODEL_DIR when it is set and not empty (taken as is, even if the
//     files are missing, so a wrong override fails loudly instead of silently
//     using other files);
//  2. "mediapipe/models" next to the executable, when that folder exists
//     (an installed or packaged program);
//  3. the source tree's assets/mediapipe/models, compiled in as
//     LUNOBE_SOURCE_MODEL_DIR (a build run in place; scripts/fetch-models fills it).
#include <QString>

namespace lunobe::vision {

enum class ModelVariant { Full, Lite };

QString modelDirectory();
QString palmModelFile(ModelVariant v);      // file name only
QString landmarkModelFile(ModelVariant v);  // file name only

}  // namespace lunobe::vision
