#include "dialog_line_height.h"

#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace lunobe {

void DialogLineHeight::setDocument(QQuickTextDocument* doc) {
  if (quickDoc_ == doc) return;
  if (doc_) disconnect(doc_, nullptr, this, nullptr);
  quickDoc_ = doc;
  doc_ = doc ? doc->textDocument() : nullptr;
  if (doc_) connect(doc_, &QTextDocument::contentsChanged, this, &DialogLineHeight::apply);
  apply();
  emit documentChanged();
}

void DialogLineHeight::setLineHeight(qreal px) {
  if (px == lineHeight_) return;
  lineHeight_ = px;
  apply();
  emit lineHeightChanged();
}

void DialogLineHeight::apply() {
  if (!doc_ || applying_ || lineHeight_ <= 0) return;
  const qreal px = std::round(lineHeight_);
  // New blocks inherit the format of the block they split from, so this
  // rarely finds anything to do after the first pass.
  bool missing = false;
  for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
    const QTextBlockFormat f = b.blockFormat();
    if (f.lineHeightType() != QTextBlockFormat::FixedHeight || f.lineHeight() != px) {
      missing = true;
      break;
    }
  }
  if (!missing) return;
  applying_ = true;
  // Spacing is not an edit of its own: with no history yet it leaves none,
  // later it rides on the edit that made the new block.
  const bool fresh = doc_->availableUndoSteps() == 0;
  const bool undo = doc_->isUndoRedoEnabled();
  if (fresh) doc_->setUndoRedoEnabled(false);
  QTextCursor c(doc_);
  if (!fresh) c.joinPreviousEditBlock();
  c.select(QTextCursor::Document);
  QTextBlockFormat fmt;
  fmt.setLineHeight(px, QTextBlockFormat::FixedHeight);
  c.mergeBlockFormat(fmt);
  if (!fresh) c.endEditBlock();
  if (fresh) doc_->setUndoRedoEnabled(undo);
  applying_ = false;
}

}  // namespace lunobe
