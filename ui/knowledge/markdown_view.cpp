/*
 * Turns a note's Markdown into list rows and lays out, measures and paints one row per item. The
 * model reads the first lines at once and the rest on a worker, cuts long blocks into several
 * rows, and keeps one flat list of pieces that are ranges of the whole text. A row item breaks its
 * row's pieces into runs, at most one per piece and line, in relayout; paint and links only read
 * those runs, so whatever changes a width or a font must lay out again first. A generation counter
 * keeps a late worker result out of newer content.
 */
#include "markdown_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QCoreApplication>
#include <QTextBoundaryFinder>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

#include "icons.h"
#include "icon_painter.h"

namespace lunobe::knowledge {

// ---------------------------------------------------------------- the model

MarkdownModel::MarkdownModel(QObject* parent) : QAbstractListModel(parent) {
  // The watcher delivers this signal through the event loop of its own thread, so the rows are
  // never changed from the worker.
  connect(&watcher_, &QFutureWatcher<MarkdownDocument>::finished, this, &MarkdownModel::restArrived);
}

// Blocks until the watched parse has ended, so that it does not outlive the model.
MarkdownModel::~MarkdownModel() { watcher_.waitForFinished(); }

void MarkdownModel::clear() {
  // Raised even when there is nothing to clear, so that a parse still running is dropped when it
  // arrives.
  ++generation_;
  if (rows_.empty() && doc_.text.isEmpty()) return;
  beginResetModel();
  doc_ = {};
  pieces_.clear();
  rows_.clear();
  endResetModel();
  emit countChanged();
}

// Adds the rows of `part` to `rows` and their pieces to `pieces`, shifted by `offset` from the
// part's own text to the whole text. Every block gives at least one row, a blank line one without
// pieces. If a row held 10 characters, a paragraph of one 25-character piece would become rows of
// 10, 10 and 5, with `first` set on the first and `last` on the third.
void MarkdownModel::appendRows(const MarkdownDocument& part, qsizetype offset, std::vector<Piece>& pieces,
                               std::vector<Row>& rows) {
  pieces.reserve(pieces.size() + part.pieces.size());
  rows.reserve(rows.size() + part.blocks.size());
  for (const Block& b : part.blocks) {
    Row r{b.kind, static_cast<qsizetype>(pieces.size()), 0, true, false};
    qsizetype chars = 0;
    for (const Piece* p = part.begin(b); p != part.end(b); ++p) {
      Piece rest{p->kind, p->from, p->length};  // in the part's own text until pushed
      // Cut a piece that does not fit in the row; a cut never splits a
      // surrogate pair.
      while (chars + rest.length > kRowChars) {
        // This is 0 when the row is exactly full; then the row is closed without another piece and
        // the whole rest moves to the next one.
        qsizetype take = kRowChars - chars;
        if (take > 0 && take < rest.length && QChar::isHighSurrogate(part.text[rest.from + take - 1].unicode())) --take;
        if (take > 0) {
          pieces.push_back({rest.kind, rest.from + offset, take});
          ++r.pieceCount;
          rest.from += take;
          rest.length -= take;
        }
        rows.push_back(r);
        // The next row's pieces start where the list ends now, so this has to come after the push
        // of the cut part.
        r = Row{b.kind, static_cast<qsizetype>(pieces.size()), 0, false, false};
        chars = 0;
      }
      pieces.push_back({rest.kind, rest.from + offset, rest.length});
      ++r.pieceCount;
      chars += rest.length;
    }
    r.last = true;
    rows.push_back(r);
  }
}

void MarkdownModel::setContent(const QString& content) {
  ++generation_;
  // The first lines now; the rest, when there is much, on a worker. The cut
  // is at a line break (the carriage return before it left out), so both
  // parts hold whole lines and read as the whole text would.
  qsizetype cut = -1;
  // A text without a line feed after the first kFirstChars characters leaves `cut` at -1 and is
  // read here as a whole.
  if (content.size() > 2 * kFirstChars) cut = content.indexOf(u'\n', kFirstChars);
  // The reader drops a carriage return only in front of a line feed, and the first part ends
  // without one, so it has to go here.
  const qsizetype headEnd = cut > 0 && content[cut - 1] == u'\r' ? cut - 1 : cut;
  const MarkdownDocument first = readMarkdown(cut < 0 ? content : content.left(headEnd));
  std::vector<Piece> pieces;
  std::vector<Row> rows;
  appendRows(first, 0, pieces, rows);
  // Compared before the new rows replace the old ones; a reset that keeps the number of rows emits
  // no countChanged.
  const bool countChanges = rows.size() != rows_.size();
  beginResetModel();
  // Holds the whole text from the start, though only its first part has rows yet, so the later
  // pieces can point into it without moving the earlier ones.
  doc_ = MarkdownDocument{content, {}, {}};
  pieces_ = std::move(pieces);
  rows_ = std::move(rows);
  endResetModel();
  if (countChanges) emit countChanged();
  if (cut >= 0) {
    // Skips the line feed itself: with the cut at 5000 the rest starts at 5001, and a piece at 7
    // in the rest lies at 5008 in the whole text.
    restOffset_ = cut + 1;
    watched_ = generation_;
    watcher_.setFuture(QtConcurrent::run([rest = content.mid(cut + 1)] { return readMarkdown(rest); }));
  }
}

// Runs from the watcher's signal and from waitForRows. It takes a result only if no setContent or
// clear came after the parse began.
void MarkdownModel::restArrived() {
  if (watcher_.isCanceled() || watched_ != generation_ || watcher_.future().resultCount() == 0) return;
  const MarkdownDocument rest = watcher_.result();
  // After waitForRows has taken the result, the finished signal can still arrive; this mark stops
  // it from adding the same rows twice.
  watched_ = -1;  // taken
  std::vector<Row> rows;
  // The pieces go straight onto the live list, because a new row's firstPiece counts from its
  // current end. Existing rows keep their ranges.
  appendRows(rest, restOffset_, pieces_, rows);
  if (rows.empty()) return;
  // The last index is inclusive, hence the -1: 3 rows added to 10 are 10 to 12.
  beginInsertRows({}, count(), count() + static_cast<int>(rows.size()) - 1);
  rows_.insert(rows_.end(), rows.begin(), rows.end());
  endInsertRows();
  emit countChanged();
}

// Blocks until all rows are there, without needing the event loop.
void MarkdownModel::waitForRows() {
  watcher_.waitForFinished();
  restArrived();
}

QString MarkdownModel::kindName(BlockKind k) {
  switch (k) {
    case BlockKind::LineBreak:
      return QStringLiteral("break");
    case BlockKind::Heading1:
      return QStringLiteral("h1");
    case BlockKind::Heading2:
      return QStringLiteral("h2");
    case BlockKind::Heading3:
      return QStringLiteral("h3");
    case BlockKind::Bullet:
      return QStringLiteral("bullet");
    case BlockKind::Numbered:
      return QStringLiteral("numbered");
    case BlockKind::Quote:
      return QStringLiteral("quote");
    case BlockKind::Paragraph:
      return QStringLiteral("paragraph");
  }
  return {};
}

QHash<int, QByteArray> MarkdownModel::roleNames() const {
  return {{Kind, "kind"}, {First, "first"}, {Last, "last"}, {Text, "text"}, {Document, "document"}};
}

QVariant MarkdownModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
  const Row& r = rows_[static_cast<size_t>(index.row())];
  switch (role) {
    case Kind:
      return kindName(r.kind);
    case First:
      return r.first;
    case Last:
      return r.last;
    case Text:
      return rowText(index.row());
    case Document:
      // Lets a delegate hand the model on to its row item; the variant needs a pointer that is not
      // const.
      return QVariant::fromValue(const_cast<MarkdownModel*>(this));
  }
  return {};
}

QString MarkdownModel::rowText(int i) const {
  if (i < 0 || i >= count()) return {};
  const Row& r = rows_[static_cast<size_t>(i)];
  QString s;
  // Only the first row of a cut bullet block shows the marker; the rows after it go on with the
  // text.
  if (r.kind == BlockKind::Bullet && r.first) s += QString::fromUtf16(kBulletMarker);
  for (qsizetype p = r.firstPiece; p < r.firstPiece + r.pieceCount; ++p)
    s += QStringView(doc_.text).mid(pieces_[static_cast<size_t>(p)].from, pieces_[static_cast<size_t>(p)].length);
  return s;
}

// ---------------------------------------------------------------- the row item

namespace {

// The looks of the blocks, in logical pixels.
constexpr qreal kBodyLineHeight = 1.85;
constexpr qreal kHeadingLineHeight = 1.3;
constexpr qreal kListIndent = 12;
constexpr qreal kParagraphSpace = 6;
constexpr qreal kHeading2Space = 22;
constexpr qreal kQuoteSpace = 12;
constexpr qreal kQuotePadV = 10, kQuotePadH = 15, kQuoteBorder = 3;
constexpr qreal kPillPadV = 2, kPillPadH = 5, kPillRadius = 5;
constexpr qreal kLinkMargin = 2, kLinkIcon = 13, kLinkIconGap = 3;

// Headings have fixed sizes; only the other blocks follow the body size.
int headingSize(BlockKind k, int body) {
  switch (k) {
    case BlockKind::Heading1:
      return 25;
    case BlockKind::Heading2:
      return 18;
    case BlockKind::Heading3:
      return 15;
    default:
      return body;
  }
}

bool heading(BlockKind k) { return k == BlockKind::Heading1 || k == BlockKind::Heading2 || k == BlockKind::Heading3; }

// Room a piece takes before and after its text.
qreal leadOf(PieceKind k) {
  // With the values above this is 2 + 5 + 13 + 3 = 23 pixels before a link's text, and tailOf
  // gives 5 + 2 = 7 after it.
  if (k == PieceKind::Link) return kLinkMargin + kPillPadH + kLinkIcon + kLinkIconGap;
  if (k == PieceKind::Code) return kPillPadH;
  return 0;
}
qreal tailOf(PieceKind k) {
  if (k == PieceKind::Link) return kPillPadH + kLinkMargin;
  if (k == PieceKind::Code) return kPillPadH;
  return 0;
}

}  // namespace

MarkdownRowItem::MarkdownRowItem(QQuickItem* parent) : GuiPaintedItem(parent) {}

void MarkdownRowItem::setModel(MarkdownModel* m) {
  if (model_ == m) return;
  if (model_) disconnect(model_, nullptr, this, nullptr);
  model_ = m;
  // A reset is the only model change that needs a new layout here: rows added later go to the end
  // and leave this one as it is.
  if (model_) connect(model_, &QAbstractItemModel::modelReset, this, &MarkdownRowItem::relayout);
  emit modelChanged();
  relayout();
}

void MarkdownRowItem::setRow(int r) {
  if (row_ == r) return;
  row_ = r;
  emit rowChanged();
  relayout();
}

// Colors do not affect any measure, so these setters only repaint; the size and font setters below
// lay out again.
#define LOOK_SETTER(Name, member)               \
  void MarkdownRowItem::Name(const QColor& c) { \
    if (member == c) return;                    \
    member = c;                                 \
    emit looksChanged();                        \
    repaint();                                  \
  }
LOOK_SETTER(setTextColor, textColor_)
LOOK_SETTER(setMutedColor, mutedColor_)
LOOK_SETTER(setAccentColor, accentColor_)
LOOK_SETTER(setAccentBrightColor, accentBrightColor_)
LOOK_SETTER(setAccentSoftColor, accentSoftColor_)
LOOK_SETTER(setRaisedColor, raisedColor_)
#undef LOOK_SETTER

void MarkdownRowItem::setPixelSize(int px) {
  if (pixelSize_ == px) return;
  pixelSize_ = px;
  emit looksChanged();
  relayout();
}

void MarkdownRowItem::setFontFamily(const QString& f) {
  if (family_ == f) return;
  family_ = f;
  emit looksChanged();
  relayout();
}

void MarkdownRowItem::setCodeFontFamily(const QString& f) {
  if (codeFamily_ == f) return;
  codeFamily_ = f;
  emit looksChanged();
  relayout();
}

void MarkdownRowItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  // The layout depends on the width alone. It sets the implicit height itself, so reacting to
  // height changes would make it run again for its own result.
  if (newGeometry.width() != oldGeometry.width()) relayout();
  GuiPaintedItem::geometryChange(newGeometry, oldGeometry);
}

QFont MarkdownRowItem::fontFor(PieceKind kind) const {
  const bool valid = model_ && row_ >= 0 && row_ < model_->count();
  const BlockKind block = valid ? model_->row(row_).kind : BlockKind::Paragraph;
  QFont f(kind == PieceKind::Code ? codeFamily_ : family_);
  f.setPixelSize(headingSize(block, pixelSize_));
  // A heading stays at DemiBold throughout, also in its bold pieces.
  if (heading(block) || kind == PieceKind::Bold) f.setWeight(heading(block) ? QFont::DemiBold : QFont::Bold);
  if (kind == PieceKind::Strike) f.setStrikeOut(true);
  return f;
}

// Rebuilds the runs from the row, the width and the fonts, and sets the implicit height from them.
// Run boxes start at 0,0 inside the padding; paint and links add left_ and top_. An invalid row
// gets height 0.
void MarkdownRowItem::relayout() {
  runs_.clear();
  lines_ = 0;
  top_ = left_ = textHeight_ = 0;
  const bool valid = model_ && row_ >= 0 && row_ < model_->count();
  if (!valid) {
    setImplicitHeight(0);
    emit laidOut();
    repaint();
    return;
  }
  const MarkdownModel::Row& r = model_->row(row_);
  const int px = headingSize(r.kind, pixelSize_);
  // Rounded to whole pixels so that lines start on them: a body size of 14 gives 25.9, so 26.
  lineHeight_ = std::round(px * (heading(r.kind) ? kHeadingLineHeight : kBodyLineHeight));
  qreal bottom = 0, right = 0;
  switch (r.kind) {
    case BlockKind::Heading2:
      // Outer space goes only to the first and last row of a cut block, so the rows between join
      // without a gap.
      top_ = r.first ? kHeading2Space : 0;
      break;
    case BlockKind::Paragraph:
      top_ = r.first ? kParagraphSpace : 0;
      bottom = r.last ? kParagraphSpace : 0;
      break;
    case BlockKind::Bullet:
    case BlockKind::Numbered:
      left_ = kListIndent;
      break;
    case BlockKind::Quote:
      top_ = (r.first ? kQuoteSpace + kQuotePadV : 0);
      bottom = (r.last ? kQuoteSpace + kQuotePadV : 0);
      left_ = kQuoteBorder + kQuotePadH;
      right = kQuotePadH;
      break;
    default:
      break;
  }
  // Stays at least 1 for an item that has no width yet; then practically every unit gets its own
  // line.
  const qreal maxWidth = std::max<qreal>(1, width() - left_ - right);
  laidWidth_ = width();

  if (r.kind == BlockKind::LineBreak) {
    lines_ = 1;
    textHeight_ = lineHeight_;
    setImplicitHeight(top_ + textHeight_ + bottom);
    emit laidOut();
    repaint();
    return;
  }

  const QString& text = model_->text();
  qreal x = 0;
  int line = 0;
  // The bullet stands before the first row's pieces.
  if (r.kind == BlockKind::Bullet && r.first) {
    // The start of -1 marks the bullet for paint, since its text is not part of the note.
    Run bullet{PieceKind::Plain, -1, 0, {}, true, true, 0, -1};
    const qreal w = QFontMetricsF(fontFor(PieceKind::Plain)).horizontalAdvance(QString::fromUtf16(kBulletMarker));
    bullet.box = QRectF(0, 0, w, lineHeight_);
    runs_.push_back(bullet);
    x = w;
  }
  const auto& pieces = model_->pieces();
  for (qsizetype p = r.firstPiece; p < r.firstPiece + r.pieceCount; ++p) {
    const Piece& piece = pieces[static_cast<size_t>(p)];
    const QFontMetricsF fm(fontFor(piece.kind));
    const qreal lead = leadOf(piece.kind), tail = tailOf(piece.kind);
    const QString part = text.mid(piece.from, piece.length);
    // Break opportunities inside the piece; every one is a unit of layout.
    std::vector<qsizetype> cuts{0};
    if (!part.isEmpty()) {
      QTextBoundaryFinder finder(QTextBoundaryFinder::Line, part);
      finder.toStart();
      // The finder gives -1 after the last boundary. A boundary at the very end is skipped here
      // because the end is added once below.
      for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        if (at < part.size()) cuts.push_back(at);
      cuts.push_back(part.size());
    } else {
      // An empty piece still gets one unit, so that an empty code span takes up its padding of 5 +
      // 5 = 10 pixels.
      cuts.push_back(0);
    }
    Run run{piece.kind, piece.from, 0, QRectF(x, line * lineHeight_, 0, lineHeight_), true, false, line, p};
    for (size_t u = 0; u + 1 < cuts.size(); ++u) {
      const qsizetype from = cuts[u], to = cuts[u + 1];
      qreal w = fm.horizontalAdvance(QStringView(part).mid(from, to - from).toString());
      // The lead counts with the first unit and the tail with the last, so a link's icon never
      // parts from its first word. With a width of 80, a link of units 40 and 30 measures 63 and
      // 37; together that is 100, so the second starts a new line.
      if (u == 0) w += lead;
      if (u + 2 == cuts.size()) w += tail;
      // A unit that does not fit goes to the next line (unless the line is empty).
      if (x + w > maxWidth + 0.01 && x > 0) {
        // Nothing is pushed when the piece's first unit already moves down, so no empty run stays
        // behind on the old line.
        if (run.length > 0) {
          run.box.setWidth(x - run.box.x());
          runs_.push_back(run);
        }
        ++line;
        x = 0;
        run = Run{piece.kind, piece.from + from, 0, QRectF(0, line * lineHeight_, 0, lineHeight_), u == 0, false, line,
                  p};
      }
      run.length += to - from;
      x += w;
    }
    run.closes = true;
    run.box.setWidth(x - run.box.x());
    runs_.push_back(run);
  }
  lines_ = line + 1;
  textHeight_ = lines_ * lineHeight_;
  setImplicitHeight(top_ + textHeight_ + bottom);
  emit laidOut();
  repaint();
}

// One area for each run of a link, so a link broken over two lines gives two, both with the
// piece's full title. The outer margins are taken off only at the ends where the link opens or
// closes.
QVariantList MarkdownRowItem::links() const {
  QVariantList out;
  if (!model_) return out;
  for (const Run& run : runs_) {
    if (run.kind != PieceKind::Link) continue;
    const qreal l = run.opens ? kLinkMargin : 0, t = run.closes ? kLinkMargin : 0;
    const QRectF b = run.box.adjusted(l, 0, -t, 0).translated(left_, top_);
    const Piece& piece = model_->pieces()[static_cast<size_t>(run.piece)];
    const QString title = model_->text().mid(piece.from, piece.length);
    out.push_back(QVariantMap{{QStringLiteral("x"), b.x()},
                              {QStringLiteral("y"), b.y()},
                              {QStringLiteral("width"), b.width()},
                              {QStringLiteral("height"), b.height()},
                              {QStringLiteral("title"), title}});
  }
  return out;
}

QString MarkdownRowItem::accessibleText() const { return model_ ? model_->rowText(row_) : QString(); }

void MarkdownRowItem::paint(QPainter* painter) {
  if (!model_ || row_ < 0 || row_ >= model_->count()) return;
  const MarkdownModel::Row& r = model_->row(row_);
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setRenderHint(QPainter::TextAntialiasing, true);
  if (r.kind == BlockKind::Quote) {
    // The outer space stays unpainted, while the inner padding belongs to the box.
    const qreal top = r.first ? kQuoteSpace : 0, bottom = r.last ? kQuoteSpace : 0;
    const QRectF box(0, top, width(), height() - top - bottom);
    painter->fillRect(box, accentSoftColor_);
    painter->fillRect(QRectF(0, top, kQuoteBorder, box.height()), accentColor_);
  }
  if (r.kind == BlockKind::LineBreak) return;
  const QColor ink = r.kind == BlockKind::Quote ? mutedColor_ : textColor_;
  const QString& text = model_->text();
  const IconFigure* linkIcon = iconFigure(u"link");
  for (const Run& run : runs_) {
    const QFont font = fontFor(run.kind);
    const QFontMetricsF fm(font);
    QRectF box = run.box.translated(left_, top_);
    qreal textX = box.x() + (run.opens ? leadOf(run.kind) : 0);
    if (run.kind == PieceKind::Link || run.kind == PieceKind::Code) {
      QRectF pill = box;
      if (run.kind == PieceKind::Link) pill.adjust(run.opens ? kLinkMargin : 0, 0, run.closes ? -kLinkMargin : 0, 0);
      // The pill follows the font's height, not the line's, and is centered in the line, so pills
      // on neighboring lines keep apart when the line is taller.
      const qreal h = fm.height() + 2 * kPillPadV;
      pill.setTop(box.center().y() - h / 2);
      pill.setHeight(h);
      QPainterPath path;
      path.addRoundedRect(pill, kPillRadius, kPillRadius);
      painter->fillPath(path, run.kind == PieceKind::Link ? accentSoftColor_ : raisedColor_);
      if (run.kind == PieceKind::Link && run.opens && linkIcon) {
        const qreal s = kLinkIcon;
        const QRectF iconBox(pill.x() + kPillPadH, box.center().y() - s / 2, s, s);
        painter->save();
        painter->translate(iconBox.topLeft());
        // Scales a 24-unit figure to 13 pixels; the pen shrinks with it, so its width of 1.7 draws
        // at about 0.9. The restore below keeps this from the text.
        painter->scale(s / 24.0, s / 24.0);
        QPen pen(accentBrightColor_, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(svgPath(QString::fromLatin1(linkIcon->strokes)));
        painter->restore();
      }
    }
    if (run.from < 0) {  // the bullet
      painter->setFont(font);
      painter->setPen(ink);
      const qreal baseline = box.y() + (box.height() - fm.height()) / 2 + fm.ascent();
      painter->drawText(QPointF(box.x(), baseline), QString::fromUtf16(kBulletMarker));
      continue;
    }
    // An empty code span has its pill by now and only lacks text to draw.
    if (run.length == 0) continue;
    painter->setFont(font);
    painter->setPen(run.kind == PieceKind::Link ? accentBrightColor_ : ink);
    const qreal baseline = box.y() + (box.height() - fm.height()) / 2 + fm.ascent();
    painter->drawText(QPointF(textX, baseline), text.mid(run.from, run.length));
  }
}

}  // namespace lunobe::knowledge
