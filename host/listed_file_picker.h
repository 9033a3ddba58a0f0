#pragma once
// An open-file dialog answered from a list file instead of the user, for
// whole-program tests: each pick returns the lines of the file (one path per
// line) as they are when the pick is made, or nothing when it is missing.
// The paths go through the same checks as a pick by hand (a track plays
// only from the folders the host serves).
#include <QString>

#include <memory>

#include "file_picker.h"

namespace lunobe {

class ListedFilePicker : public FilePicker {
 public:
  explicit ListedFilePicker(QString listFile) : listFile_(std::move(listFile)) {}
  void pickFiles(QWindow* parent, const QString& title, const QStringList& nameFilters,
                 std::function<void(QStringList)> done) override;

 private:
  QString listFile_;
};

// The picker named by LUNOBE_PICKER_LIST (a list file), or nullptr: the
// system's dialog.
std::shared_ptr<FilePicker> pickerFromEnvironment();

}  // namespace lunobe
