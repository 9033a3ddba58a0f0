/*
 * Holds the state of the relation graph while it is open and turns pointer input into changes of
 * it. open and setNotes both go through rebuild, which fills title, folder and key lists with one
 * index per note and starts a layout whose result the watcher's handler stores. Node places are
 * kept in percent of the stage; stagePoint turns them into pixels, while nodeAt and move divide
 * the zoom out again. press has to come before move and release, which work from what it saved.
 */
#include "note_graph.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

#include "host_bridge.h"
#include "notes.h"

namespace lunobe::knowledge {

namespace {
// A node's marker is a 15 px ring centred on its place; its title follows it.
constexpr qreal kMarkerRadius = 7.5;
constexpr qreal kLabelGap = 6;
constexpr qreal kLabelHalfHeight = 8;
}  // namespace

NoteGraph::NoteGraph(QObject* parent) : QObject(parent) {
  // currentPoint and hoveredPoint notify through pointsChanged alone, so whatever shifts a node or
  // picks another one is forwarded to it.
  for (auto signal :
       {&NoteGraph::viewChanged, &NoteGraph::layoutChanged, &NoteGraph::hoveredChanged, &NoteGraph::nodesChanged})
    connect(this, signal, this, &NoteGraph::pointsChanged);
  connect(this, &NoteGraph::nodeMoved, this, &NoteGraph::pointsChanged);
  // A layout that ends after close() is dropped here. One replaced by a newer setFuture is no
  // longer reported by the watcher.
  connect(&watcher_, &QFutureWatcher<std::vector<GraphPoint>>::finished, this, [this] {
    if (watcher_.isCanceled() || !open_) return;
    layout_ = watcher_.result();
    ready_ = true;
    emit layoutChanged();
  });
}

NoteGraph::~NoteGraph() { watcher_.waitForFinished(); }

void NoteGraph::setBridge(HostBridge* bridge) {
  // Without this a replaced bridge would go on changing the full screen flag.
  if (bridge_) disconnect(bridge_, nullptr, this, nullptr);
  bridge_ = bridge;
  // Outside desktop mode the flag follows the document's full screen.
  if (bridge_ && !bridge_->desktopMode())
    connect(bridge_, &HostBridge::documentFullScreenChanged, this,
            [this] { setFullScreenFlag(bridge_->documentFullScreen()); });
}

void NoteGraph::open(const Json& notes, const Json& currentId) {
  // The view is reset before rebuild, whose signals already let listeners read it; openChanged
  // comes last, when the nodes are in place.
  manual_.clear();
  zoom_ = 1;
  pan_ = {};
  hovered_ = -1;
  panning_ = false;
  dragNode_ = -1;
  open_ = true;
  rebuild(notes, currentId);
  emit viewChanged();
  emit hoveredChanged();
  emit pointerChanged();
  emit openChanged();
}

void NoteGraph::setNotes(const Json& notes, const Json& currentId) {
  // manual_ is left alone and is keyed by id, so a dragged node keeps its place even when its row
  // changes.
  if (open_) rebuild(notes, currentId);
}

void NoteGraph::close() {
  if (!open_) return;
  // Cleared first, so that a layout still running is ignored when it ends.
  open_ = false;
  ++generation_;
  manual_.clear();
  titles_.clear();
  folders_.clear();
  keys_.clear();
  graph_ = {};
  layout_.clear();
  labelWidths_.clear();
  ready_ = false;
  current_ = hovered_ = dragNode_ = -1;
  panning_ = false;
  leaveFullScreen();
  emit nodesChanged();
  emit layoutChanged();
  emit openChanged();
}

void NoteGraph::rebuild(const Json& notes, const Json& currentId) {
  titles_.clear();
  folders_.clear();
  keys_.clear();
  current_ = -1;
  if (notes.is_array()) {
    titles_.reserve(static_cast<qsizetype>(notes.size()));
    for (const Json& n : notes) {
      // Entries that are not objects get a row too, which keeps node numbers equal to rows of the
      // incoming list.
      titles_.push_back(qs(noteText(n, "title")));
      folders_.push_back(qs(noteText(n, "folder")));
      const Json* id = n.is_object() ? field(n, "id") : nullptr;
      keys_.push_back(id ? qs(stringify(*id)) : QString());
      if (current_ < 0 && id && *id == currentId) current_ = static_cast<int>(keys_.size() - 1);
    }
  }
  graph_ = buildGraph(notes);
  // Until setLabelWidths is called, a title's hit area ends 13.5 px right of the centre (7.5 + 6 +
  // 0).
  labelWidths_.assign(static_cast<size_t>(titles_.size()), 0);
  emit nodesChanged();
  startLayout();
}

void NoteGraph::startLayout() {
  ready_ = false;
  layout_.clear();
  emit layoutChanged();
  ++generation_;
  watcher_.setFuture(layoutGraphAsync(graph_));
}

void NoteGraph::waitForLayout() {
  watcher_.waitForFinished();
  // Delivers the watcher's queued finished event now, so its handler normally stores the result;
  // the block below does so if it has not.
  QCoreApplication::sendPostedEvents(&watcher_);
  if (!ready_ && watcher_.future().isFinished() && !watcher_.isCanceled()) {
    layout_ = watcher_.result();
    ready_ = true;
    emit layoutChanged();
  }
}

QString NoteGraph::eyebrow() const {
  return QStringLiteral("LOCAL GRAPH / ") + QString::number(nodeCount()) + QStringLiteral(" NOTES");
}

// Rounded, not cut: 1.15 * 100 falls just below 115 in floating point and would show as 114%.
QString NoteGraph::zoomText() const { return QString::number(std::lround(zoom_ * 100)) + QLatin1Char('%'); }

QString NoteGraph::fullScreenTip() const {
  return fullScreen_ ? QStringLiteral("退出全屏") : QStringLiteral("全屏查看关系图");
}

QString NoteGraph::title(int node) const { return node >= 0 && node < nodeCount() ? titles_[node] : QString(); }
QString NoteGraph::folder(int node) const { return node >= 0 && node < nodeCount() ? folders_[node] : QString(); }

QPointF NoteGraph::computed(int node) const {
  // Nodes stand at the centre of the stage until their layout is there.
  if (node < 0 || node >= static_cast<int>(layout_.size())) return {50, 50};
  const GraphPoint& p = layout_[static_cast<size_t>(node)];
  return {p.x, p.y};
}

bool NoteGraph::hasManual(int node) const { return node >= 0 && node < nodeCount() && manual_.contains(keys_[node]); }

QPointF NoteGraph::position(int node) const {
  if (node < 0 || node >= nodeCount()) return {};
  auto it = manual_.constFind(keys_[node]);
  return it != manual_.constEnd() ? *it : computed(node);
}

void NoteGraph::setStageSize(qreal width, qreal height) {
  // At least one pixel each way, since move() divides by both.
  const QSizeF size(std::max<qreal>(1, width), std::max<qreal>(1, height));
  if (size == stage_) return;
  stage_ = size;
  emit pointsChanged();
}

QPointF NoteGraph::stagePoint(const QPointF& percent) const {
  // The plane is scaled about the stage's centre, then shifted by the pan.
  const QPointF c(stage_.width() / 2, stage_.height() / 2);
  // On an 800 x 600 stage at zoom 2 and pan (10, 0), the place (75, 50) is (600, 300) unscaled and
  // lands at (400 + 200 * 2 + 10, 300) = (810, 300).
  const QPointF p(percent.x() / 100 * stage_.width(), percent.y() / 100 * stage_.height());
  return c + (p - c) * zoom_ + pan_;
}

QPointF NoteGraph::screenPosition(int node) const { return stagePoint(position(node)); }

void NoteGraph::setLabelWidths(std::vector<qreal> widths) { labelWidths_ = std::move(widths); }

int NoteGraph::nodeAt(qreal x, qreal y) const {
  if (!ready_) return -1;
  // Later nodes are drawn over earlier ones.
  for (int i = nodeCount() - 1; i >= 0; --i) {
    const QPointF c = screenPosition(i);
    // With the zoom divided out, the unscaled marker and title sizes apply: at zoom 2, a point 10
    // px off is 5 away and hits the ring.
    const qreal dx = (x - c.x()) / zoom_, dy = (y - c.y()) / zoom_;
    if (dx * dx + dy * dy <= kMarkerRadius * kMarkerRadius) return i;
    const qreal label = i < static_cast<int>(labelWidths_.size()) ? labelWidths_[static_cast<size_t>(i)] : 0;
    if (dx >= 0 && dx <= kMarkerRadius + kLabelGap + label && std::abs(dy) <= kLabelHalfHeight) return i;
  }
  return -1;
}

void NoteGraph::zoomIn() {
  zoom_ = std::min(kMaxZoom, zoom_ + kZoomStep);
  emit viewChanged();
}

void NoteGraph::zoomOut() {
  zoom_ = std::max(kMinZoom, zoom_ - kZoomStep);
  emit viewChanged();
}

void NoteGraph::wheel(qreal deltaY) {
  // Only the sign of the delta counts; its size does not change the step.
  zoom_ = std::clamp(zoom_ + (deltaY < 0 ? kWheelStep : -kWheelStep), kMinZoom, kMaxZoom);
  emit viewChanged();
}

void NoteGraph::setHovered(int node) {
  if (node == hovered_) return;
  hovered_ = node;
  emit hoveredChanged();
}

void NoteGraph::press(qreal x, qreal y) {
  pressAt_ = QPointF(x, y);
  moved_ = false;
  // While the layout is pending nodeAt finds nothing, so a press then pans.
  const int node = nodeAt(x, y);
  if (node >= 0) {
    dragNode_ = node;
    shownAtPress_ = position(node);
  } else {
    panning_ = true;
    panAtPress_ = pan_;
  }
  emit pointerChanged();
}

void NoteGraph::move(qreal x, qreal y) {
  // Measured from the press, not from the last move, so a pointer that overshoots the edge and
  // returns finds the node under it again.
  const QPointF d = QPointF(x, y) - pressAt_;
  if (dragNode_ >= 0) {
    // At zoom 2 on a stage 800 px wide, 80 px of pointer travel is 5 percent.
    const QPointF p(std::clamp(shownAtPress_.x() + d.x() / stage_.width() * 100 / zoom_, 2.0, 98.0),
                    std::clamp(shownAtPress_.y() + d.y() / stage_.height() * 100 / zoom_, 3.0, 97.0));
    manual_.insert(keys_[dragNode_], p);
    // Stays set once the threshold is passed, so dragging back to the start does not open the
    // note. An offset of (2, 2) is still a press, (3, 1) a drag.
    if (std::hypot(d.x(), d.y()) > kDragThreshold) moved_ = true;
    emit nodeMoved(dragNode_);
  } else if (panning_) {
    pan_ = panAtPress_ + d;
    emit viewChanged();
  }
}

void NoteGraph::release() {
  // Both are read before the reset; the note is opened last, with the drag already over.
  const int node = dragNode_;
  const bool opens = node >= 0 && !moved_;
  dragNode_ = -1;
  panning_ = false;
  emit pointerChanged();
  if (opens) openNode(node);
}

void NoteGraph::cancel() {
  // A node already dragged keeps the place it reached; nothing is opened.
  dragNode_ = -1;
  panning_ = false;
  emit pointerChanged();
}

void NoteGraph::openNode(int node) {
  if (node < 0 || node >= nodeCount()) return;
  leaveFullScreen();
  emit chosen(node);
}

void NoteGraph::setFullScreenFlag(bool on) {
  if (fullScreen_ == on) return;
  fullScreen_ = on;
  emit fullScreenChanged();
}

void NoteGraph::toggleFullScreen() {
  const bool on = !fullScreen_;
  // The bridge's answer is taken as the resulting state; the flag follows the request even when
  // they differ.
  if (bridge_ && bridge_->setFullScreen(on) != on) qWarning("关系图无法切换系统全屏，已保留应用内全屏");
  setFullScreenFlag(on);
}

void NoteGraph::leaveFullScreen() {
  // Makes the call harmless when the flag is off: the bridge is not asked.
  if (!fullScreen_) return;
  if (bridge_ && bridge_->setFullScreen(false)) qWarning("关系图退出系统全屏失败");
  setFullScreenFlag(false);
}

void NoteGraph::leave() {
  leaveFullScreen();
  // Only a request: the receiver has to call close().
  emit closeRequested();
}

}  // namespace lunobe::knowledge
