// lunobe-hands: finds one hand in each picture and prints its landmarks.
// One JSON line per picture, coordinates in that picture's pixels.
#include "json.h"
#include "vision/hand_landmarker.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QStringList>

#include <cmath>
#include <cstdio>

using lunobe::Json;
namespace vision = lunobe::vision;

namespace {

// The flush after each line lets a program reading through a pipe have a result as soon as its
// picture is done, instead of when the buffer fills.
void printLine(const Json& line) {
  std::string text = lunobe::stringify(line);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Hundredths of a pixel are far below the models' accuracy.
double px(double v) { return std::round(v * 100) / 100; }

Json point(const vision::Landmark& p, int w, int h, bool withZ) {
  Json v = Json::array({px(double(p.x) * w), px(double(p.y) * h)});
  if (withZ) v.push_back(px(double(p.z) * w));
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  vision::HandLandmarkerOptions options;
  QStringList images;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == "--lite") {
      options.variant = vision::ModelVariant::Lite;
    } else if (a == "--models" && i + 1 < args.size()) {
      options.modelDir = args[++i];
    } else if (a == "--threads" && i + 1 < args.size()) {
      // toInt() gives 0 for text that is not a number, so such text, zero and negative counts all
      // end up as one thread.
      options.threads = std::max(1, args[++i].toInt());
    } else if (a == "-h" || a == "--help") {
      std::printf(
          "usage: lunobe-hands [--lite] [--threads N] [--models DIR] IMAGE...\n"
          "Prints one JSON line per image: {\"image\": path, \"hand\": null | {thumbTip, indexTip, landmarks}}\n"
          "(x, y in pixels of the image; z in the same scale as x).\n");
      return 0;
    } else {
      images << a;
    }
  }
  if (images.isEmpty()) {
    std::fprintf(stderr, "lunobe-hands: no image given (see --help)\n");
    // Status 2 means that no picture was processed; 1 means that at least one picture failed; 0
    // covers pictures without a hand too.
    return 2;
  }

  QString error;
  // One landmarker serves the whole run, so the models are loaded once, not per picture.
  auto landmarker = vision::HandLandmarker::create(options, &error);
  if (!landmarker) {
    std::fprintf(stderr, "lunobe-hands: %s\n", qPrintable(error));
    return 2;
  }

  bool failed = false;
  for (const QString& path : images) {
    Json line = Json::object();
    line["image"] = path.toStdString();
    QImageReader reader(path);
    // Must be set before read(): it applies the orientation stored in the file, so the width and
    // height used below are those of the upright picture.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    // A picture that cannot be read still gets its own line, which keeps the output at one line
    // per argument and in the same order.
    if (image.isNull()) {
      line["error"] = reader.errorString().toStdString();
      printLine(line);
      failed = true;
      continue;
    }
    // The pictures are unrelated, so the still-image call is used; it carries no hand region from
    // one to the next.
    vision::DetectionResult r = landmarker->detectImage(image);
    if (!r.ok) {
      line["error"] = r.error.toStdString();
      printLine(line);
      failed = true;
      continue;
    }
    if (!r.hand) {
      line["hand"] = nullptr;
    } else {
      const int w = image.width(), h = image.height();
      Json hand = Json::object();
      hand["thumbTip"] = point(r.hand->points[vision::kThumbTip], w, h, false);
      hand["indexTip"] = point(r.hand->points[vision::kIndexTip], w, h, false);
      Json all = Json::array();
      for (const auto& p : r.hand->points) all.push_back(point(p, w, h, true));
      hand["landmarks"] = std::move(all);
      line["hand"] = std::move(hand);
    }
    printLine(line);
  }
  return failed ? 1 : 0;
}
