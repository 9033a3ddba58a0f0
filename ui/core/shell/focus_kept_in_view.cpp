/*
 * Scrolls a list to the row that holds the new focus item, and keeps the rows' stacking in step
 * with their y. setView() links the view's window, that window's focus changes and the content
 * item's children; each link is cut before its source is replaced. The item pointers turn null
 * when their item is destroyed, so the code checks them before use.
 */
#include "focus_kept_in_view.h"

#include <QQuickWindow>

#include <algorithm>
#include <vector>

namespace lunobe {

FocusKeptInView::FocusKeptInView(QObject* parent) : QObject(parent) {}

void FocusKeptInView::setView(QQuickItem* view) {
  if (view == view_) return;
  disconnect(windowLink_);
  view_ = view;
  if (view_) windowLink_ = connect(view_, &QQuickItem::windowChanged, this, &FocusKeptInView::followWindow);
  followWindow(view_ ? view_->window() : nullptr);
  followContent();
  emit viewChanged();
}

QQuickItem* FocusKeptInView::content() const {
  return view_ ? view_->property("contentItem").value<QQuickItem*>() : nullptr;
}

void FocusKeptInView::followWindow(QQuickWindow* window) {
  if (window == window_) return;
  disconnect(focusLink_);
  window_ = window;
  if (window_) focusLink_ = connect(window_, &QQuickWindow::activeFocusItemChanged, this, &FocusKeptInView::focusMoved);
}

void FocusKeptInView::followContent() {
  QQuickItem* content = this->content();
  if (content == content_) return;
  disconnect(rowsLink_);
  content_ = content;
  if (!content_) return;
  // Rows are made and let go as the list scrolls; they are put in order once the burst is over.
  rowsLink_ = connect(content_, &QQuickItem::childrenChanged, this, [this] {
    // One queued run covers the whole burst; restack() clears the flag so that a later change
    // queues again.
    if (restackPending_) return;
    restackPending_ = true;
    QMetaObject::invokeMethod(this, &FocusKeptInView::restack, Qt::QueuedConnection);
  });
  restack();
}

void FocusKeptInView::restack() {
  restackPending_ = false;
  if (!content_) return;
  const QList<QQuickItem*> rows = content_->childItems();
  auto above = [](const QQuickItem* a, const QQuickItem* b) { return a->y() < b->y(); };
  if (std::is_sorted(rows.begin(), rows.end(), above)) return;
  std::vector<QQuickItem*> byPlace(rows.begin(), rows.end());
  std::stable_sort(byPlace.begin(), byPlace.end(), above);
  // Chaining each row after the one before it settles the full order: y 0, 80, 40 becomes 0, 40,
  // 80.
  for (size_t i = 1; i < byPlace.size(); ++i) byPlace[i]->stackAfter(byPlace[i - 1]);
}

void FocusKeptInView::focusMoved() {
  if (!window_ || !view_ || !content_) return;
  QQuickItem* item = window_->activeFocusItem();
  if (!item) return;
  // A control says how it took the focus; the other items of these lists take it only from the keyboard.
  const QVariant reason = item->property("focusReason");
  if (reason.isValid() && reason.toInt() != Qt::TabFocusReason && reason.toInt() != Qt::BacktabFocusReason) return;
  while (item && item->parentItem() != content_) item = item->parentItem();
  // The climb ran out of parents: the focus is outside this list's rows.
  if (!item) return;
  // Rows made for the new place may be stacked out of order until then.
  restack();
  const qreal y = view_->property("contentY").toReal(), height = view_->height();
  const qreal top = item->y() - margin_, bottom = item->y() + item->height() + margin_;
  if (top < y) {
    const qreal first = view_->property("originY").toReal() - view_->property("topMargin").toReal();
    view_->setProperty("contentY", std::max(first, top));
  } else if (bottom > y + height) {
    const qreal last = view_->property("originY").toReal() + view_->property("contentHeight").toReal() +
                       view_->property("bottomMargin").toReal() - height;
    // A 40 px row at y 500 with margin 8 ends at 548; in a 400 px view at contentY 100 that gives
    // 148. The limit stops the margin from scrolling past the list's end.
    view_->setProperty("contentY", std::min(bottom - height, last));
  }
}

}  // namespace lunobe
