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

void DialogLineHeight::setFactor(qreal f) {
  if (qFuzzyCompare(f, factor_)) return;
  factor_ = f;
  apply();
  emit factorChanged();
}

void DialogLineHeight::apply() {
  if (!doc_ || applying_) return;
  const qreal percent = std::round(factor_ * 100);
  // New blocks inherit the format of the block they split from, so this
  // rarely finds anything to do after the first pass.
  bool missing = false;
  for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
    const QTextBlockFormat f = b.blockFormat();
    if (f.lineHeightType() != QTextBlockFormat::ProportionalHeight || f.lineHeight() != percent) {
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
  fmt.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
  c.mergeBlockFormat(fmt);
  if (!fresh) c.endEditBlock();
  if (fresh) doc_->setUndoRedoEnabled(undo);
  applying_ = false;
}

}  // namespace lunobe
