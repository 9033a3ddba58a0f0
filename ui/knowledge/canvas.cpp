/*
 * Sets up the whiteboard and workflow pages and paints the dotted background behind them. One-time
 * setup adds a quit hook, a main-root extension and the two views; the extension then gives a main
 * root its CanvasRoot, where the view callbacks find the model they pass to QML. Live roots share
 * one set, which the quit hook walks to flush them.
 */
#include "canvas.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QUrl>

#include <mutex>
#include <set>

#include "main_root.h"
#include "page_registry.h"
#include "shutdown.h"

namespace lunobe::knowledge {
namespace {

// Every canvas root alive, so the quit hook (registered before any root's
// snapshot flow, so it runs first) writes what they hold into the store
// before the last snapshot is taken.
std::set<CanvasRoot*>& liveRoots() {
  static std::set<CanvasRoot*> roots;
  return roots;
}

QUrl viewOf(const char* file) {
  const QString path = QStringLiteral(":/Lunobe/Knowledge/qml/") + QLatin1String(file);
  // QFile takes the ":/" form and QML the "qrc:/" form of the same path. A file that isn't in the
  // resources gives an empty URL, and defineView then registers no page.
  return QFile::exists(path) ? QUrl(QStringLiteral("qrc") + path) : QUrl();
}

void defineView(const QString& id, const char* file, ViewProperties properties) {
  const QUrl view = viewOf(file);
  if (!view.isEmpty()) PageRegistry::define(id, view, std::move(properties));
}

void defineOnce() {
  addQuitHook([](QDeadlineTimer) {
    for (CanvasRoot* r : liveRoots()) r->flush();
  });
  addMainRootExtension([](MainRoot* root) { attachCanvas(root); });
  defineView(QStringLiteral("whiteboard"), "BoardPage.qml", [](MainRoot& root) -> QVariantMap {
    CanvasRoot* c = CanvasRoot::of(root);
    if (!c || !c->boards()) return {};
    return {{QStringLiteral("model"), QVariant::fromValue(c->boards())}};
  });
  defineView(QStringLiteral("workflow"), "WorkflowPage.qml", [](MainRoot& root) -> QVariantMap {
    CanvasRoot* c = CanvasRoot::of(root);
    if (!c || !c->workflows()) return {};
    return {{QStringLiteral("model"), QVariant::fromValue(c->workflows())}};
  });
}

}  // namespace

CanvasRoot::CanvasRoot(MainRoot* root) {
  liveRoots().insert(this);
  // A floating root is already in the set but keeps both models null, so flush() and the view
  // callbacks must test them.
  if (root->floatingMode()) return;
  boards_ = new BoardPageModel(root);
  workflows_ = new WorkflowPageModel(root);
}

CanvasRoot::~CanvasRoot() { liveRoots().erase(this); }

CanvasRoot* CanvasRoot::of(const MainRoot& root) { return root.attachment<CanvasRoot>(); }

CanvasRoot* attachCanvas(MainRoot* root) { return root->attach(new CanvasRoot(root)); }

void CanvasRoot::flush() {
  if (boards_) boards_->flush();
  if (workflows_) workflows_->flush();
}

void defineCanvas() {
  static std::once_flag once;
  std::call_once(once, defineOnce);
}

void CanvasDots::setColor(const QColor& c) {
  if (c == color_) return;
  color_ = c;
  update();
  emit changed();
}

void CanvasDots::setSpacing(int s) {
  // paint() advances by this value, so zero would loop forever; anything below 2 leaves the old
  // spacing.
  if (s == spacing_ || s < 2) return;
  spacing_ = s;
  update();
  emit changed();
}

void CanvasDots::setDotSize(qreal s) {
  if (qFuzzyCompare(s, dotSize_)) return;
  dotSize_ = s;
  update();
  emit changed();
}

void CanvasDots::paint(QPainter* p) {
  p->setPen(Qt::NoPen);
  p->setBrush(color_);
  p->setRenderHint(QPainter::Antialiasing, true);
  const qreal r = dotSize_ / 2;
  // Starts half a step in: spacing 22 puts dots at 11, 33, 55.
  const qreal off = spacing_ / 2.0;
  for (qreal y = off; y < height(); y += spacing_)
    for (qreal x = off; x < width(); x += spacing_) p->drawEllipse(QPointF(x, y), r, r);
}

}  // namespace lunobe::knowledge
