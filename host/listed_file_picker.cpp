#include "listed_file_picker.h"

#include <QFile>
#include <QTimer>

namespace lunobe {

void ListedFilePicker::pickFiles(QWindow*, const QString&, const QStringList&, std::function<void(QStringList)> done) {
  QStringList paths;
  QFile f(listFile_);
  if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
    // A list is a few paths; anything longer is not one.
    const QByteArray bytes = f.read(1 << 20);
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
      if (!line.trimmed().isEmpty()) paths << line.trimmed();
  }
  // Like a dialog, it answers after the call has returned.
  QTimer::singleShot(0, [done = std::move(done), paths] { done(paths); });
}

std::shared_ptr<FilePicker> pickerFromEnvironment() {
  const QString list = qEnvironmentVariable("LUNOBE_PICKER_LIST");
  if (list.isEmpty()) return nullptr;
  return std::make_shared<ListedFilePicker>(list);
}

}  // namespace lunobe
