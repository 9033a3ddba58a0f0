// Writes a data folder for the real program holding a generated workspace:
//   workspace-home FOLDER N   (N to-dos, three in four open, around today;
//                              0 leaves the seed workspace)
// FOLDER is what LUNOBE_HOME names; the program imports the snapshot at its
// first start and keeps the workspace in its store from then on.
#include <QDate>
#include <QDir>

#include <cstdio>
#include <cstdlib>

#include "workspace_gen.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: workspace-home FOLDER N\n");
    return 2;
  }
  const QString data = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("com.quillbay.personal"));
  if (!QDir().mkpath(data)) return 1;
  const int n = std::atoi(argv[2]);
  const std::string today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
  lunobe::Json todos = n > 0 ? lunobe::bench::makeMixedTodos(n, 0.75, today) : lunobe::Json();
  return lunobe::bench::writeTodoSnapshot(QDir(data).filePath(QStringLiteral("state.json")), todos) ? 0 : 1;
}
