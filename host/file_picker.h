#pragma once
// The open-file dialog behind an interface, so tests can answer it themselves.
#include <QString>
#include <QStringList>

#include <functional>

class QWindow;

namespace lunobe {

class FilePicker {
 public:
  virtual ~FilePicker() = default;
  // `done` gets the chosen files, or none when the user cancels. It runs once,
  // after pickFiles() has returned.
  virtual void pickFiles(QWindow* parent, const QString& title, const QStringList& nameFilters,
                         std::function<void(QStringList)> done) = 0;
};

// The system's own dialog where the platform has one.
class DialogFilePicker : public FilePicker {
 public:
  void pickFiles(QWindow* parent, const QString& title, const QStringList& nameFilters,
                 std::function<void(QStringList)> done) override;
};

}  // namespace lunobe
