#pragma once
// What the views may ask of the native host. The host implements it; tests
// replace it; without one (nullptr) the views run in host-less mode.
#include <QString>
#include <QStringList>

#include <functional>

#include "json.h"

namespace lunobe {

struct HostResult {
  Json value;             // the command's result (JSON null for most commands)
  QString error;          // set when the command failed; the view logs it
  qint64 modifiedMs = 0;  // load_state: when the snapshot file was written (ms since the epoch)
  bool ok() const { return error.isNull(); }
  static HostResult success(Json v = nullptr) { return {std::move(v), QString()}; }
  static HostResult failure(const QString& e) { return {nullptr, e.isNull() ? QString("") : e}; }
};
using HostCallback = std::function<void(HostResult)>;

class HostApi {
 public:
  virtual ~HostApi() = default;

  // One of the seven host commands by name. `done` runs on the UI thread once
  // all of the command's work is finished, never before invoke() returns.
  // Arguments come by value so a large snapshot text is moved, not copied.
  virtual void invoke(const QString& command, Json args, HostCallback done) = 0;

  // Window facilities, always on the calling view's own window.
  virtual void startWindowDrag(const QString& window) = 0;
  virtual void setWindowSize(const QString& window, int width, int height) = 0;
  virtual bool isFullScreen(const QString& window) = 0;
  virtual void setFullScreen(const QString& window, bool on) = 0;
  virtual void pickFiles(const QString& window, const QString& title, const QStringList& nameFilters,
                         std::function<void(QStringList)> done) = 0;
  // A loadable address for a local file, or an empty string when the path lies
  // outside the folders the views may read.
  virtual QString fileAddress(const QString& path) = 0;
};

}  // namespace lunobe
