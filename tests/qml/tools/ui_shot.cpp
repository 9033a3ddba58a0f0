// lunobe_ui_shot SCENE OUT.png [--size WxH] [--themes mode:style,...] [--set key=value]...
// Loads SCENE (a file name, looked up next to this tool's sources when not a
// path) once per theme, waits for it to settle, grabs the window and writes
// all grabs stacked top to bottom.
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)

namespace {

// Runs the event loop by hand, since app.exec() is never called here: animations, timers and
// rendering only advance inside this loop. It returns once at least ms milliseconds have passed.
void settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QCommandLineParser args;
  args.addPositionalArgument("scene", "QML scene");
  args.addPositionalArgument("out", "PNG to write");
  args.addOption({"size", "window size", "WxH", "1200x800"});
  args.addOption({"themes", "mode:style list", "list", "dark:tech"});
  args.addOption({"set", "scene property", "key=value"});
  args.addOption({"wait", "settle time in ms", "ms", "700"});
  args.process(app);
  // showHelp ends the process, so both positional arguments exist from here on.
  if (args.positionalArguments().size() != 2) args.showHelp(2);

  QString scene = args.positionalArguments()[0];
  // An existing path, relative to the working directory, wins over a scene of the same name in the
  // sources.
  if (!QFileInfo::exists(scene)) scene = QDir(LUNOBE_SHOT_SCENES).filePath(scene);
  const QString out = args.positionalArguments()[1];
  const QStringList size = args.value("size").split('x');
  // "1200x800" gives 1200 and 800; a missing or non-numeric part becomes 0.
  const QSize windowSize(size.value(0).toInt(), size.value(1).toInt());

  QVariantMap props;
  for (const QString& kv : args.values("set")) {
    const qsizetype eq = kv.indexOf('=');
    // Splits at the first equals sign, so a=b=c sets a to "b=c". Entries without a sign or with an
    // empty key are skipped, and values reach the scene as strings.
    if (eq > 0) props[kv.left(eq)] = kv.mid(eq + 1);
  }

  QList<QImage> shots;
  for (const QString& theme : args.value("themes").split(',', Qt::SkipEmptyParts)) {
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral(LUNOBE_QML_IMPORT_DIR));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QVariantMap initial = props;
    // Set after the copy of props, so the theme list overrides a themeMode or themeStyle given
    // with --set.
    initial["themeMode"] = theme.section(':', 0, 0);
    initial["themeStyle"] = theme.section(':', 1, 1);
    // Initial properties have to be in place before setSource, which creates the root object.
    view.setInitialProperties(initial);
    view.resize(windowSize);
    view.setSource(QUrl::fromLocalFile(scene));
    if (view.status() != QQuickView::Ready) {
      for (const auto& e : view.errors()) std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
      return 1;
    }
    view.show();
    settle(args.value("wait").toInt());
    shots << view.grabWindow();
  }

  // The sheet is as wide as the widest grab and as high as all together: two grabs of 1200x800
  // need 1200x1600. Narrower ones leave black at the right.
  int width = 0, height = 0;
  for (const QImage& s : shots) {
    width = qMax(width, s.width());
    height += s.height();
  }
  QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(Qt::black);
  QPainter p(&sheet);
  int y = 0;
  for (const QImage& s : shots) {
    p.drawImage(0, y, s);
    y += s.height();
  }
  p.end();
  if (!sheet.save(out)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
    return 1;
  }
  return 0;
}
