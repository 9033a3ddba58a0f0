/*
 * Shows a file dialog without blocking and passes its outcome to a callback that runs at most
 * once. The dialog deletes itself when closed.
 */
#include "file_picker.h"

#include <QFileDialog>
#include <QStandardPaths>
#include <QWindow>

#include <memory>

namespace lunobe {

void DialogFilePicker::pickFiles(QWindow* parent, const QString& title, const QStringList& nameFilters,
                                 std::function<void(QStringList)> done) {
  auto* dialog = new QFileDialog(nullptr, title, QStandardPaths::writableLocation(QStandardPaths::MusicLocation));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setFileMode(QFileDialog::ExistingFiles);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setNameFilters(nameFilters);
  if (parent) {
    // winId() forces the native window into being; before that windowHandle() may be null.
    dialog->winId();
    if (QWindow* handle = dialog->windowHandle()) handle->setTransientParent(parent);
  }
  // Shared by both connections below: whichever signal comes first takes the callback, and the
  // other finds it empty.
  auto pending = std::make_shared<std::function<void(QStringList)>>(std::move(done));
  auto finish = [pending](QStringList files) {
    if (!*pending) return;
    auto cb = std::move(*pending);
    *pending = nullptr;
    cb(std::move(files));
  };
  QObject::connect(dialog, &QFileDialog::filesSelected, dialog, finish);
  // A dialog closed without a choice reports an empty list this way.
  QObject::connect(dialog, &QDialog::finished, dialog, [finish] { finish({}); });
  dialog->open();
}

}  // namespace lunobe
